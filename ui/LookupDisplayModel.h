#pragma once

#include "db/QueryDataSet.h"
#include <QHash>
#include <QIdentityProxyModel>

#include <QPointer>
#include <QSet>

namespace kidora {

// Shows chosen code columns of a grid through a lookup list ("KODEMK" as the
// course's NAMASKS). Each lookup is read once into a map when its list is
// (re)loaded, so painting and sorting never search the list.
class LookupDisplayModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit LookupDisplayModel(QObject *parent = nullptr);

    void addLookup(const QString &field, QueryDataSet *list, const QString &keyField,
        const QString &displayField);

    // A 0/1 column shown as a tick box (read-only).
    void addTickColumn(const QString &field);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Lookup
    {
        QPointer<QueryDataSet> list;
        QString keyField;
        QString displayField;
        QHash<QString, QString> names;
        bool dirty = true;
    };
    void rebuild(Lookup &lookup) const;
    int columnOf(const QString &field) const;

    mutable QHash<QString, Lookup> lookups_; // by upper-case field
    QSet<QString> ticks_; // upper-case fields
    mutable QHash<int, QString> columnFields_;
};

} // namespace kidora
