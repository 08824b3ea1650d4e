#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace kidora {

// The rows of a lookup list laid out in captioned columns for a drop-down
// table. Column 0 shows its own value in the table but gives the whole shown
// text of the row as its edit text, which is what the drop-down's box shows
// and what typing is matched against. Every cell answers the row's key as
// Qt::UserRole.
class LookupListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Row
    {
        QString key;
        QString shown;
        QStringList cells;
    };

    explicit LookupListModel(QObject *parent = nullptr)
        : QAbstractTableModel(parent)
    { }

    void setCaptions(const QStringList &captions);
    QStringList captions() const { return captions_; }
    void setRows(QVector<Row> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList captions_;
    QVector<Row> rows_;
};

} // namespace kidora
