/*
 * Field buttons that start a drag carrying their field name, and panels that hold a row or column
 * of them and report where a dragged field landed. The drag carries only the field name under the
 * button's own MIME type; an area accepts only that type, tints itself while the drag is over it,
 * and emits fieldDropped with the name and an insertion index computed from the drop point. Areas
 * never move buttons themselves: the owner answers fieldDropped or fieldClicked and hands back the
 * new list through setFields, which replaces every button.
 */
#include "ui/grid/PivotFieldArea.h"

#include "ui/grid/FlowLayout.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace kidora {

PivotFieldButton::PivotFieldButton(const QString &field, const QString &caption, QWidget *parent)
    : QToolButton(parent)
    , field_(field)
{
    setText(caption);
    setAccessibleName(caption);
    setObjectName(QStringLiteral("pivotField_%1").arg(field));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PivotFieldButton::mousePressEvent(QMouseEvent *event)
{
    // Kept to measure the drag distance and to place the drag pixmap so the pointer keeps its spot
    // on the button.
    pressedAt_ = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void PivotFieldButton::mouseMoveEvent(QMouseEvent *event)
{
    // A drag starts only with the left button held and after moving at least the platform's drag
    // distance, measured as x plus y; shorter moves stay ordinary presses, so a click still works.
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - pressedAt_).manhattanLength()
            < QApplication::startDragDistance()) {
        QToolButton::mouseMoveEvent(event);
        return;
    }
    // Clears the pressed state so the button is not left drawn as pressed once the drag begins.
    setDown(false);
    auto *mime = new QMimeData;
    mime->setData(mimeType(), field_.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    drag->setHotSpot(pressedAt_);
    // exec runs until the drop ends; the drop can lead to setFields on this button's own area,
    // which is why old buttons are only deleted later there.
    drag->exec(Qt::MoveAction);
}

// ---------------------------------------------------------------------------
PivotFieldArea::PivotFieldArea(const QString &name, Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent)
    , name_(name)
    , orientation_(orientation)
{
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(name);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(fontMetrics().height() + 16);
    if (orientation == Qt::Horizontal) {
        auto *flow = new FlowLayout(this, 4);
        flow->setContentsMargins(4, 4, 4, 4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(4);
        column->addStretch(1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
}

void PivotFieldArea::setFields(const QVector<QPair<QString, QString>> &fields)
{
    // Later, not now: the button being dragged or clicked may be among them.
    for (auto *old : std::as_const(buttons_)) {
        // Taken out of the layout first so the insert positions below count only the new buttons.
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    buttons_.clear();
    for (int i = 0; i < fields.size(); ++i) {
        auto *button = new PivotFieldButton(fields.at(i).first, fields.at(i).second, this);
        connect(button, &QToolButton::clicked, this,
            [this, button] { emit fieldClicked(button->field(), button); });
        // Inserting at i keeps the buttons in the given order; in the vertical layout it also
        // keeps them above the trailing stretch.
        if (auto *flow = dynamic_cast<FlowLayout *>(layout()))
            flow->insertWidget(i, button);
        else
            static_cast<QVBoxLayout *>(layout())->insertWidget(i, button);
        buttons_ << button;
    }
    updateGeometry();
    update();
}

QStringList PivotFieldArea::fields() const
{
    QStringList out;
    for (const auto *button : buttons_)
        out << button->field();
    return out;
}

PivotFieldButton *PivotFieldArea::button(const QString &field) const
{
    for (auto *button : buttons_)
        if (button->field().compare(field, Qt::CaseInsensitive) == 0) return button;
    return nullptr;
}

int PivotFieldArea::dropIndex(const QPoint &pos) const
{
    int index = 0;
    for (const auto *button : buttons_) {
        const QRect g = button->geometry();
        // A button counts as before the drop point if, in a column, its centre is above the point;
        // in a wrapped row, if its line lies wholly above the point, or the point is within its
        // line and right of its centre. Example: buttons A and B on one line, centres at x 30 and
        // 90, drop at x 60 on that line: only A is before, so the index is 1.
        const bool before = orientation_ == Qt::Vertical
            ? g.center().y() < pos.y()
            : (g.bottom() < pos.y() || (g.top() <= pos.y() && g.center().x() < pos.x()));
        if (before) ++index;
    }
    return index;
}

void PivotFieldArea::setDropHighlight(bool on)
{
    highlight_ = on;
    update();
}

void PivotFieldArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Other drags are left unaccepted, so the area neither highlights nor takes them.
    if (event->mimeData()->hasFormat(PivotFieldButton::mimeType())) {
        event->acceptProposedAction();
        setDropHighlight(true);
    }
}

void PivotFieldArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(PivotFieldButton::mimeType())) event->acceptProposedAction();
}

void PivotFieldArea::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropHighlight(false);
}

void PivotFieldArea::dropEvent(QDropEvent *event)
{
    setDropHighlight(false);
    const QString field = QString::fromUtf8(event->mimeData()->data(PivotFieldButton::mimeType()));
    // With no name in the data nothing is emitted and the drop is not accepted.
    if (field.isEmpty()) return;
    event->acceptProposedAction();
    emit fieldDropped(field, dropIndex(event->position().toPoint()));
}

void PivotFieldArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (highlight_) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlpha(40);
        p.fillRect(rect().adjusted(1, 1, -1, -1), tint);
    }
    if (buttons_.isEmpty()) {
        QColor muted = palette().color(QPalette::Text);
        muted.setAlpha(110);
        p.setPen(muted);
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
            QStringLiteral("Tarik field ke sini"));
    }
}

} // namespace kidora
