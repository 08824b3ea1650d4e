#pragma once

#include <QTreeView>

namespace kidora {

class GroupProxyModel;

// The tree under a grouped grid. Group rows are painted as one band across all
// columns (the text "<caption>: <value> (<count>)" with its arrow); record
// rows are painted as usual. Keys: "+" / Ctrl+Right expands the current group,
// "-" / Ctrl+Left collapses it (from a record row: its group, which then
// becomes current).
class GroupTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit GroupTreeView(QWidget *parent = nullptr);

    void setGroupModel(GroupProxyModel *model);
    GroupProxyModel *groupModel() const { return groupModel_; }

    // Expands or collapses the group row at index, or the group holding the
    // record row at index. Returns the group row acted on.
    QModelIndex expandGroupAt(const QModelIndex &index);
    QModelIndex collapseGroupAt(const QModelIndex &index);
    // Wrapped rows change height with their column's width.
    void relayoutWrappedRows();

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drawGroupRow(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    GroupProxyModel *groupModel_ = nullptr;
};

} // namespace kidora
