#pragma once

#include <QCheckBox>
#include <QList>
#include <QPointer>

namespace kidora {

class ClashMarkModel;
class GroupedTableView;

// "Hanya bentrok": while ticked, the class list's views show only the classes
// that have a stored clash, and follow the marks as they are read again.
class ClashOnlyFilter : public QCheckBox
{
    Q_OBJECT
public:
    ClashOnlyFilter(
        ClashMarkModel *marks, const QList<GroupedTableView *> &views, QWidget *parent = nullptr);

private:
    void apply();

    QPointer<ClashMarkModel> marks_;
    QList<QPointer<GroupedTableView>> views_;
};

} // namespace kidora
