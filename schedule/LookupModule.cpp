#include "schedule/LookupModule.h"

#include "schedule/DataModule.h"
#include "schedule/Settings.h"

namespace kidora {

TdmLookUp::TdmLookUp(TdmData &dm, QObject *parent)
    : QObject(parent)
    , qryPst(&dm.database(), QStringLiteral("qryPst"))
    , qryPstAll(&dm.database(), QStringLiteral("qryPstAll"))
    , qryPstKons(&dm.database(), QStringLiteral("qryPstKons"))
    , qryPstKonsAll(&dm.database(), QStringLiteral("qryPstKonsAll"))
    , qryMK(&dm.database(), QStringLiteral("qryMK"))
    , qryMKAll(&dm.database(), QStringLiteral("qryMKAll"))
    , qryMKKur(&dm.database(), QStringLiteral("qryMKKur"))
    , qryDsn(&dm.database(), QStringLiteral("qryDsn"))
    , qryRuang(&dm.database(), QStringLiteral("qryRuang"))
    , qryRuangAll(&dm.database(), QStringLiteral("qryRuangAll"))
    , qryHariNama(&dm.database(), QStringLiteral("qryHariNama"))
    , qryHariJamTDet(&dm.database(), QStringLiteral("qryHariJamTDet"))
    , qryKel(&dm.database(), QStringLiteral("qryKel"))
    , dm_(dm)
{
    qryHariJamTDet.setStatement(statements::periods());
    qryKel.setSql(QStringLiteral("SELECT *\r\nFROM TBLKEL\r\nORDER BY KODEKEL"));
    buildDayList();
    copyStatements();
}

void TdmLookUp::buildDayList()
{
    Statement s(QStringLiteral("SELECT * FROM HARINAMA "));
    if (!isWholeInstitution(dm_.session().group)) {
        QString blocked;
        if (!ReadSetting(dm_, QStringLiteral("HARI_BLOK"), &blocked)) {
            // Blocked days that cannot be read are not taken as none blocked:
            // no day is offered (the failed read has been reported).
            s.text += QStringLiteral("WHERE 1 = 0");
        } else if (!blocked.isEmpty()) {
            // Day names are compared as written: a blank after a comma belongs
            // to the next name. Each name is a bound value.
            const QString names
                = s.bindList(QStringLiteral("HariBlok"), blocked.split(QLatin1Char(',')));
            s.text += QStringLiteral("WHERE NOT NAMAHR IN (") + names + QLatin1Char(')');
        }
    }
    s.text += QStringLiteral(" ORDER BY KODEHR");
    qryHariNama.close();
    qryHariNama.setStatement(s);
}

void TdmLookUp::copyStatements()
{
    for (QueryDataSet *list : { &qryPst, &qryPstAll, &qryPstKonsAll, &qryMK, &qryMKAll, &qryDsn,
             &qryRuang, &qryRuangAll }) {
        list->close();
        list->setStatement(dm_.dataSet(list->name())->statement());
    }
    // A list read with the same statement as its data-module twin takes the
    // twin's rows when the twin has them (the data module, created first,
    // outlives this module): the data module and the class page ask for the
    // same lists at start-up and at a curriculum change. Only this way round:
    // the data module's lists are written to, these are not, so the twin's
    // rows are never older than what this list would read.
    for (QueryDataSet *list : { &qryPst, &qryPstAll, &qryPstKonsAll, &qryMK, &qryMKAll, &qryDsn,
             &qryRuang, &qryRuangAll, &qryHariJamTDet })
        list->setRowSource(dm_.dataSet(list->name()));
}

QueryDataSet *TdmLookUp::dataSet(const QString &name) const
{
    for (const QueryDataSet *list :
        { &qryPst, &qryPstAll, &qryPstKons, &qryPstKonsAll, &qryMK, &qryMKAll, &qryMKKur, &qryDsn,
            &qryRuang, &qryRuangAll, &qryHariNama, &qryHariJamTDet, &qryKel })
        if (list->name() == name) return const_cast<QueryDataSet *>(list);
    return nullptr;
}

QString TdmLookUp::display(const QueryDataSet &list, const QString &keyField, const QVariant &key,
    const QString &displayField)
{
    if (key.isNull() || key.toString().isEmpty()) return QString();
    return list.lookup(keyField, key, displayField).toString();
}

} // namespace kidora
