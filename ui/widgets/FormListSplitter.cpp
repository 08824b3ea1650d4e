#include "ui/widgets/FormListSplitter.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kidora {

FormListSplitter::FormListSplitter(QWidget *form, QWidget *list, QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
    , formPane_(new QWidget(this))
    , formArea_(new QScrollArea(formPane_))
{
    auto *paneLayout = new QVBoxLayout(formPane_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(formArea_, 1);
    formArea_->setWidget(form);
    formArea_->setWidgetResizable(true);
    formArea_->setFrameShape(QFrame::NoFrame);
    formArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area itself takes no Tab stop: the keyboard goes to the fields.
    formArea_->setFocusPolicy(Qt::NoFocus);
    addWidget(formPane_);
    addWidget(list);
    setChildrenCollapsible(false);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    connect(this, &QSplitter::splitterMoved, this, [this] { movedByUser_ = true; });
    // A field reached by Tab (or a rule putting the cursor there) is shown.
    // Scrolled once pending layouts are done, so the scroll range is current.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !formArea_->widget() || !formArea_->widget()->isAncestorOf(now)) return;
        QTimer::singleShot(0, now, [this, field = QPointer<QWidget>(now)] {
            if (field && field->hasFocus()) formArea_->ensureWidgetVisible(field, 4, 4);
        });
    });
}

void FormListSplitter::addAboveForm(QWidget *bar)
{
    auto *paneLayout = static_cast<QVBoxLayout *>(formPane_->layout());
    paneLayout->insertWidget(paneLayout->indexOf(formArea_), bar);
}

void FormListSplitter::addBelowForm(QWidget *bar)
{
    formPane_->layout()->addWidget(bar);
}

void FormListSplitter::rebalance()
{
    const int total = height() - handleWidth();
    if (total <= 0 || count() < 2) return;
    QWidget *form = formArea_->widget();
    const int formHint = form ? form->sizeHint().height() : 0;
    // The bars around the form, and the spacing between them.
    const int around = formPane_->sizeHint().height() - formArea_->sizeHint().height();
    const int formWanted = around + formHint;
    // Even a cut-short form keeps a few lines in sight.
    const int formLeast = around + qMin(formHint, 4 * fontMetrics().height());
    // The list pane's own parts above and below its rows settle once it has
    // its height: a second pass measures them again.
    for (int pass = 0; pass < 2; ++pass) {
        const int listLeast = listLeast_ ? listLeast_() : 0;
        int list = qMax(listLeast, total - formWanted);
        list = qMin(list, total - formLeast);
        setSizes({ total - list, list });
    }
}

void FormListSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    if (!movedByUser_) rebalance();
}

} // namespace kidora
