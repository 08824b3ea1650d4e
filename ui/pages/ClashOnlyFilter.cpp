/*
 * Turns the check box into a row test on each view's proxy model. While it is ticked only rows the
 * ClashMarkModel marks pass; unticked, an empty test is set. The test is set again whenever the
 * marks are read while the box is ticked.
 */
#include "ui/pages/ClashOnlyFilter.h"

#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ClashMarkModel.h"

namespace kidora {

ClashOnlyFilter::ClashOnlyFilter(
    ClashMarkModel *marks, const QList<GroupedTableView *> &views, QWidget *parent)
    : QCheckBox(QStringLiteral("Hanya bentrok"), parent)
    , marks_(marks)
{
    setObjectName(QStringLiteral("chkHanyaBentrok"));
    setToolTip(QStringLiteral("Tampilkan hanya kelas yang bentrok"));
    for (GroupedTableView *view : views)
        views_ << view;
    connect(this, &QCheckBox::toggled, this, &ClashOnlyFilter::apply);
    connect(marks, &ClashMarkModel::marksRead, this, [this] {
        if (isChecked()) apply();
    });
}

void ClashOnlyFilter::apply()
{
    GroupTree::RowTest test;
    if (isChecked() && marks_) {
        const QPointer<ClashMarkModel> marks = marks_;
        // The test holds its own guarded pointer, so once the model is gone no row passes.
        test = [marks](int row) { return marks && marks->isMarked(row); };
    }
    for (const QPointer<GroupedTableView> &view : qAsConst(views_))
        if (view) view->proxyModel()->setRowTest(test);
}

} // namespace kidora
