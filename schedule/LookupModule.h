#pragma once

#include "db/QueryDataSet.h"

#include <QObject>

namespace kidora {

class TdmData;

// The lookup module: read-only lists that turn the codes of a class row into
// names (programme, concentration, course, lecturer, room, day, period, group).
// Created once after the login; most statements are copied from the data module.
class TdmLookUp : public QObject
{
    Q_OBJECT
public:
    explicit TdmLookUp(TdmData &dm, QObject *parent = nullptr);

    // Copies the current statements of the data module's lists of the same name.
    void copyStatements();
    // The day list without the days blocked for users outside the whole institution.
    void buildDayList();

    QueryDataSet *dataSet(const QString &name) const;

    // The display text of a key in a list; empty when the key is empty or absent.
    static QString display(const QueryDataSet &list, const QString &keyField, const QVariant &key,
        const QString &displayField);

    QueryDataSet qryPst, qryPstAll, qryPstKons, qryPstKonsAll, qryMK, qryMKAll, qryMKKur, qryDsn,
        qryRuang, qryRuangAll, qryHariNama, qryHariJamTDet, qryKel;

private:
    TdmData &dm_;
};

} // namespace kidora
