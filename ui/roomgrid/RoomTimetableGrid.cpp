/*
 * Shows one room's week in a table whose cells are addressed from 1 by period and day.
 * setHeaderFrom must run first: it sizes the table and creates one item per cell. fill then puts
 * every item back to its period text and writes each class of a RoomWeek over its first cell,
 * spanning it down its periods. applyClashMarks redecorates the class cells of the stored week
 * after every fill and whenever the marks object reports a change. Selecting a cell copies its
 * text into the optional detail label, and double-click or Enter on a class cell moves the class
 * data set and emits classActivated.
 */
#include "ui/roomgrid/RoomTimetableGrid.h"

#include "db/QueryDataSet.h"
#include "ui/ClassClashMarks.h"
#include "ui/roomgrid/RoomCellDelegate.h"
#include "ui/roomgrid/RoomGridLook.h"
#include "ui/roomgrid/RoomHeaderView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>

namespace kidora {

namespace look = roomgridlook;
namespace rt = roomtimetable;

namespace {

// The screen text of a cell: its lines, one under the other.
QString shownText(const RoomCell &cell)
{
    // Word wrap is switched off in the constructor, so these newlines are the only line breaks a
    // cell shows.
    return cell.lines.join(QLatin1Char('\n'));
}

} // namespace

RoomTimetableGrid::RoomTimetableGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setHorizontalHeader(new RoomHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new RoomHeaderView(Qt::Vertical, this));
    horizontalHeader()->setDefaultSectionSize(look::kDayColumnWidth);
    // contentSize adds kFixedRowHeight and kFixedColumnWidth instead of the headers' real sizes,
    // so these fixed header sizes must stay equal to those constants.
    horizontalHeader()->setFixedHeight(look::kFixedRowHeight);
    verticalHeader()->setDefaultSectionSize(look::kPeriodRowHeight);
    verticalHeader()->setFixedWidth(look::kFixedColumnWidth);
    setItemDelegate(new RoomCellDelegate(this));
    setFont(look::cellFont());
    setShowGrid(false);
    setWordWrap(false);
    // Items are also created without ItemIsEditable, so cells can only be selected and activated.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setCornerButtonEnabled(false);
    // One Tab stop: the arrows move between the cells, Tab leaves the grid.
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("Jadwal ruang"));
    // The corner above the period numbers wears the fixed-cell face too.
    corner_ = findChild<QAbstractButton *>();
    if (corner_) corner_->installEventFilter(this);

    // currentCellChanged delivers 0-based row and column; showDetail turns them into the 1-based
    // period and day it emits.
    connect(this, &QAbstractItemView::doubleClicked, this, &RoomTimetableGrid::activate);
    connect(this, &QTableWidget::currentCellChanged, this,
        [this](int row, int column) { showDetail(row, column); });
}

void RoomTimetableGrid::setHeaderFrom(const QStringList &days, const QVector<RoomPeriod> &periods)
{
    RoomHeader header;
    header.days = days;
    header.periods = periods;
    setHeaderFrom(header);
}

void RoomTimetableGrid::setHeaderFrom(const RoomHeader &header)
{
    header_ = header;
    // The old week is dropped because its classes no longer match the new items; otherwise a later
    // applyClashMarks would mark plain period cells.
    week_ = RoomWeek();
    // Spans belong to the view rather than to the items, so clear() alone would leave old class
    // spans in place.
    clearSpans();
    clear();
    setColumnCount(header.days.size());
    setRowCount(header.periods.size());
    setHorizontalHeaderLabels(header.days);
    QStringList numbers;
    // With three periods the row labels are "1", "2", "3".
    for (int p = 1; p <= header.periods.size(); ++p)
        numbers << QString::number(p);
    setVerticalHeaderLabels(numbers);
    for (int p = 1; p <= header.periods.size(); ++p) {
        for (int d = 1; d <= header.days.size(); ++d) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            resetCell(item, p, d);
            setItem(p - 1, d - 1, item);
        }
    }
    // With 12 periods the cap is 13 period rows plus 4 pixels: one extra row for the day header.
    setMaximumHeight(maximumGridHeight());
    updateGeometry();
}

void RoomTimetableGrid::resetCell(QTableWidgetItem *item, int period, int day) const
{
    const QString text = header_.defaultText(period, day);
    item->setText(text);
    item->setToolTip(text);
    item->setTextAlignment(Qt::AlignCenter);
    // Every role a class or clash may have set is cleared, so a cell that held a class in the
    // previous fill reads as an empty period again.
    item->setData(Qt::BackgroundRole, QVariant());
    // RoomHeader::isMarked depends only on period and day, so marked cells keep their colour
    // through every fill.
    item->setData(Qt::ForegroundRole,
        RoomHeader::isMarked(period, day) ? QVariant(QBrush(look::markedText())) : QVariant());
    item->setData(ClassKeyRole, QVariant());
    item->setData(ClassCodeRole, QVariant());
    item->setData(ClashMarkRole, QVariant());
    item->setData(Qt::AccessibleDescriptionRole, QVariant());
}

void RoomTimetableGrid::fill(const RoomWeek &week)
{
    week_ = week;
    setAccessibleName(QStringLiteral("Jadwal ruang ") + week.kodeRuang);
    // Painting is held off while every cell is rewritten and turned back on at the end.
    setUpdatesEnabled(false);
    clearSpans();
    // The first pass resets every cell so classes from the previous week disappear before the new
    // ones are drawn.
    for (int p = 1; p <= header_.periods.size(); ++p)
        for (int d = 1; d <= header_.days.size(); ++d)
            if (QTableWidgetItem *item = cell(p, d)) resetCell(item, p, d);
    for (const RoomCell &c : week.cells) {
        QTableWidgetItem *first = cell(c.row, c.column);
        // A class whose period or day lies outside the table has no item and is skipped.
        if (!first) continue;
        // A class at period 3 with span 2 gets setSpan(2, d - 1, 2, 1) and covers periods 3 and 4;
        // a span of 1 needs no span.
        if (c.span > 1) setSpan(c.row - 1, c.column - 1, c.span, 1);
        // Cells under the class are hidden; they read as empty.
        for (int p = c.row + 1; p < c.row + c.span; ++p) {
            if (QTableWidgetItem *covered = cell(p, c.column)) {
                covered->setText(QString());
                covered->setToolTip(QString());
            }
        }
        const QString text = shownText(c);
        first->setText(text);
        first->setToolTip(text);
        first->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        first->setData(Qt::BackgroundRole, QBrush(look::classBackground()));
        first->setData(ClassKeyRole, c.key);
        first->setData(ClassCodeRole, c.kodeKls);
    }
    // Clash marks depend on week_ and the cells just written, so they are redone after every fill.
    applyClashMarks();
    setUpdatesEnabled(true);
}

void RoomTimetableGrid::setClashMarks(ClassClashMarks *marks)
{
    // Only the old marks object's connections to this grid are cut before switching.
    if (clashMarks_) disconnect(clashMarks_, nullptr, this, nullptr);
    clashMarks_ = marks;
    if (marks) connect(marks, &ClassClashMarks::changed, this, &RoomTimetableGrid::applyClashMarks);
    // Applied at once; with null marks every class cell loses its clash role, description and tool
    // tip extra.
    applyClashMarks();
}

void RoomTimetableGrid::applyClashMarks()
{
    // Only class cells are touched; period cells keep the roles resetCell cleared.
    for (const RoomCell &c : qAsConst(week_.cells)) {
        QTableWidgetItem *first = cell(c.row, c.column);
        if (!first) continue;
        const QString text = shownText(c);
        // An empty description means the class has no clash, which is also the case when no marks
        // object is set.
        const QString clashes = clashMarks_ ? clashMarks_->marks().describe(c.kodeKls) : QString();
        first->setData(ClashMarkRole, clashes.isEmpty() ? QVariant() : QVariant(true));
        first->setData(Qt::AccessibleDescriptionRole, clashes.isEmpty() ? QVariant() : clashes);
        // With a clash the tool tip is the cell text, a blank line, then the clash description.
        first->setToolTip(clashes.isEmpty() ? text : text + QStringLiteral("\n\n") + clashes);
    }
}

// Out-of-range periods or days have no item and give an empty string, as does cellKey.
QString RoomTimetableGrid::cellText(int period, int day) const
{
    const QTableWidgetItem *item = cell(period, day);
    return item ? item->text() : QString();
}

QString RoomTimetableGrid::cellKey(int period, int day) const
{
    const QTableWidgetItem *item = cell(period, day);
    return item ? item->data(ClassKeyRole).toString() : QString();
}

void RoomTimetableGrid::setDetailLabel(QLabel *label)
{
    detailLabel_ = label;
    if (!label) return;
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setFont(look::cellFont());
    // Read by its text (the selected cell's content); an accessible name would
    // hide that text, so the caption is the description.
    label->setAccessibleName(QString());
    // A description the caller already set is kept; the default is filled in only when it is
    // empty.
    if (label->accessibleDescription().isEmpty())
        label->setAccessibleDescription(QStringLiteral("Isi sel jadwal ruang"));
    resetDetail();
    placeDetailLabel();
}

void RoomTimetableGrid::resetDetail()
{
    // Thirteen spaces go through setDetail like any other text, so rt::isPeriodText decides their
    // colours.
    setDetail(QString(13, QLatin1Char(' ')));
}

void RoomTimetableGrid::setDetail(const QString &text)
{
    if (!detailLabel_) return;
    detailLabel_->setText(text);
    QPalette palette = detailLabel_->palette();
    // Text that rt::isPeriodText accepts uses the label's own Base and Text colours; anything else
    // gets the detail background with white text.
    const bool period = rt::isPeriodText(text);
    palette.setColor(
        QPalette::Window, period ? palette.color(QPalette::Base) : look::detailBackground());
    palette.setColor(
        QPalette::WindowText, period ? palette.color(QPalette::Text) : QColor(Qt::white));
    detailLabel_->setPalette(palette);
}

void RoomTimetableGrid::showDetail(int row, int column)
{
    const QTableWidgetItem *item = this->item(row, column);
    // The current cell becomes invalid (row -1) when the table is cleared, so there is no item and
    // nothing is shown.
    if (!item) return;
    setDetail(item->text());
    emit cellSelected(row + 1, column + 1, item->text());
}

void RoomTimetableGrid::placeDetailLabel()
{
    QLabel *label = detailLabel_;
    // The label is moved only when it is a sibling of the grid, because the coordinates below are
    // in the parent's frame.
    if (!label || label->parentWidget() != parentWidget() || !parentWidget()) return;
    if (parentWidget()->layout() && parentWidget()->layout()->indexOf(label) >= 0)
        return; // the layout keeps the gap
    // bottom() is the grid's last pixel row, so with bottom 199 and a gap of 4 the label's top
    // lands at 204; x is left unchanged.
    label->move(label->x(), geometry().bottom() + 1 + look::kLabelGap);
}

void RoomTimetableGrid::setClassDataSet(QueryDataSet *qryKelas)
{
    // Held in a QPointer, so a destroyed data set reads as null and activate then skips locating.
    classDataSet_ = qryKelas;
}

void RoomTimetableGrid::activate(const QModelIndex &index)
{
    if (!index.isValid()) return;
    const QString key = index.data(ClassKeyRole).toString();
    // Period cells have an empty key from resetCell, so activating them is ignored.
    if (key.isEmpty()) return; // a period without a class
    const QString kodeKls = index.data(ClassCodeRole).toString();
    // Semicolons are removed from the stored key: "a;b" becomes "ab".
    const QString gridKey = QString(key).remove(QLatin1Char(';'));
    if (classDataSet_) rt::locateClass(*classDataSet_, kodeKls, gridKey);
    // The signal is emitted even when no data set is attached.
    emit classActivated(kodeKls, gridKey);
}

void RoomTimetableGrid::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are consumed here and never reach the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate(currentIndex());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void RoomTimetableGrid::setStretchColumns(bool stretch)
{
    // The minimum section size keeps stretched day columns from shrinking below their natural
    // width.
    horizontalHeader()->setMinimumSectionSize(look::kDayColumnWidth);
    horizontalHeader()->setSectionResizeMode(
        stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
}

QSize RoomTimetableGrid::contentSize() const
{
    const int frame = 2 * frameWidth();
    // Width is the period column plus the sum of the day columns plus both frame edges; height is
    // the day header plus every period row plus both frames.
    return QSize(look::kFixedColumnWidth + horizontalHeader()->length() + frame,
        look::kFixedRowHeight + verticalHeader()->length() + frame);
}

int RoomTimetableGrid::maximumGridHeight() const
{
    // The header row is counted as one more period row.
    return (header_.periods.size() + 1) * look::kPeriodRowHeight + 4;
}

QSize RoomTimetableGrid::sizeHint() const
{
    const QSize content = contentSize();
    // The width is clamped to kMinWidth..kMaxWidth, and the height never exceeds the class page
    // cap.
    return QSize(qBound(look::kMinWidth, content.width(), look::kMaxWidth),
        qMin(content.height(), maximumGridHeight()));
}

void RoomTimetableGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // A resize changes the grid's bottom edge and a move shifts it, so both handlers reposition
    // the detail label.
    placeDetailLabel();
}

void RoomTimetableGrid::moveEvent(QMoveEvent *event)
{
    QTableWidget::moveEvent(event);
    placeDetailLabel();
}

bool RoomTimetableGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter painter(corner_);
        // The face is drawn with no text; returning true keeps the button from painting over it.
        RoomHeaderView::paintFace(&painter, corner_->rect(), QString());
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

} // namespace kidora
