/*
 * Holds the editor's query data sets on one Database and gives each its statement. The constructor
 * registers every data set under its own name for dataSet(). It gives the class set (qryKelas)
 * insert, update and delete statements built from one column list, plus the calculated GRDKEY, and
 * ties the shared programmes set (qryKelasPst) to the class row in focus. Statements set in the
 * constructor use context_ as it stands then. create() connects, fills context_ with the starting
 * term and opens the faculties. SetFakultas later rewrites the faculty-dependent statements from
 * the session group and context_ without opening any of them.
 */
#include "schedule/DataModule.h"
#include "schedule/Settings.h"

#include "db/Database.h"
#include "db/SqlHelpers.h"

namespace kidora {

namespace {
// One comma-and-space separated list feeds the insert and update statements and
// classWrittenColumns; each splits on exactly ", ", so any other separator would yield wrong
// column names. The audit columns BUATUSER, BUATTGL, EDITUSER and EDITTGL are not in it; the
// statements add them themselves.
const QString kKelasColumns = QStringLiteral(
    "KODEKLS, THNKUR, KODEFAK, NAMAKELAS, THNAJAR, SMTAJAR, TAHUNMSK, KODEPST, KODEPSTK, "
    "KODEKEL, KODEMK, JMLJAM, KODEDSN, KODEDSN2, KODEDSN3, KODEDSN4, JMLPES, KODERUANG, KODEHR, "
    "JAM1, JAM2, KET, KELASTIPE, JMLMHS, SEMUAFAK, SEMUAZOB, MBKM, PPG, KERJASAMA");

// Each column gets a placeholder of its own name in the same order, so KODEKLS becomes :KODEKLS,
// giving INSERT INTO KELAS (KODEKLS, ..., KERJASAMA, BUATUSER, BUATTGL) VALUES (:KODEKLS, ...,
// :KERJASAMA, :BUATUSER, :BUATTGL).
QString kelasInsert()
{
    QStringList params;
    for (const QString &column : kKelasColumns.split(QStringLiteral(", ")))
        params << QLatin1Char(':') + column;
    return QStringLiteral("INSERT INTO KELAS (") + kKelasColumns
        + QStringLiteral(", BUATUSER, BUATTGL) VALUES (") + params.join(QStringLiteral(", "))
        + QStringLiteral(", :BUATUSER, :BUATTGL)");
}

// Sets every listed column from its same-named parameter, plus EDITUSER and EDITTGL. The row is
// found by :Old_KODEKLS, so an edit that changes KODEKLS itself still updates the row stored under
// its previous code.
QString kelasUpdate()
{
    QStringList sets;
    for (const QString &column : kKelasColumns.split(QStringLiteral(", ")))
        sets << column + QStringLiteral(" = :") + column;
    sets << QStringLiteral("EDITUSER = :EDITUSER") << QStringLiteral("EDITTGL = :EDITTGL");
    return QStringLiteral("UPDATE KELAS SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE KODEKLS = :Old_KODEKLS");
}
} // namespace

// Split from the same constant as the statements, so this list always matches the columns they
// write; the audit columns are not in it.
QStringList classWrittenColumns()
{
    return kKelasColumns.split(QStringLiteral(", "));
}

// Every data set gets the same database and a name equal to its member name, which
// registerDataSets uses as the lookup key. The body registers first, then sets up the class and
// shared programme sets, then gives the lookup lists their statements.
TdmData::TdmData(Database &database, QObject *parent)
    : QObject(parent)
    , QueryGen(&database, QStringLiteral("QueryGen"))
    , QueryGen2(&database, QStringLiteral("QueryGen2"))
    , QueryGen3(&database, QStringLiteral("QueryGen3"))
    , QueryGenF(&database, QStringLiteral("QueryGenF"))
    , QueryR(&database, QStringLiteral("QueryR"))
    , SQLGen(&database, QStringLiteral("SQLGen"))
    , SQLGenU(&database, QStringLiteral("SQLGenU"))
    , qryKelas(&database, QStringLiteral("qryKelas"))
    , qryKelasPst(&database, QStringLiteral("qryKelasPst"))
    , qryRuang(&database, QStringLiteral("qryRuang"))
    , qryRuangAll(&database, QStringLiteral("qryRuangAll"))
    , qryHariNama(&database, QStringLiteral("qryHariNama"))
    , qryHariJamTDet(&database, QStringLiteral("qryHariJamTDet"))
    , qryDsn(&database, QStringLiteral("qryDsn"))
    , qryPst(&database, QStringLiteral("qryPst"))
    , qryPstAll(&database, QStringLiteral("qryPstAll"))
    , qryPstKonsAll(&database, QStringLiteral("qryPstKonsAll"))
    , qryMK(&database, QStringLiteral("qryMK"))
    , qryMKAll(&database, QStringLiteral("qryMKAll"))
    , qryKur(&database, QStringLiteral("qryKur"))
    , qryFak(&database, QStringLiteral("qryFak"))
    , qryRptKelas(&database, QStringLiteral("qryRptKelas"))
    , qryRptKelasF(&database, QStringLiteral("qryRptKelasF"))
    , qryKelasPes(&database, QStringLiteral("qryKelasPes"))
    , qryKelasMhs(&database, QStringLiteral("qryKelasMhs"))
    , database_(database)
{
    registerDataSets();
    setUpClassDataSet();
    setUpSharedProgrammes();
    qryFak.setStatement(statements::faculties());
    qryHariNama.setStatement(statements::days());
    qryHariJamTDet.setStatement(statements::periods());
    // No group is known yet, so both room lists are built with an empty group and the default
    // context; SetFakultas rebuilds them once group and term are set.
    qryRuang.setStatement(statements::rooms(QString(), context_, statements::RoomScope::Faculty));
    qryRuangAll.setStatement(
        statements::rooms(QString(), context_, statements::RoomScope::WholeInstitution));
    qryDsn.setStatement(statements::lecturers());
    qryPstAll.setStatement(statements::programmesAll());
}

void TdmData::registerDataSets()
{
    // All 23 QueryDataSet members are listed; the two Commands are not, so dataSet() returns null
    // for SQLGen and SQLGenU as for any unknown name.
    for (QueryDataSet *ds : { &QueryGen, &QueryGen2, &QueryGen3, &QueryGenF, &QueryR, &qryKelas,
             &qryKelasPst, &qryRuang, &qryRuangAll, &qryHariNama, &qryHariJamTDet, &qryDsn, &qryPst,
             &qryPstAll, &qryPstKonsAll, &qryMK, &qryMKAll, &qryKur, &qryFak, &qryRptKelas,
             &qryRptKelasF, &qryKelasPes, &qryKelasMhs })
        dataSets_.insert(ds->name(), ds);
}

const QStringList &TdmData::gridKeyFields()
{
    // Built once on the first call. The order is the order in which GRDKEY runs the values
    // together, so changing it changes every key.
    static const QStringList fields { QStringLiteral("KODEPST"), QStringLiteral("KODEMK"),
        QStringLiteral("KODEDSN"), QStringLiteral("KODERUANG"), QStringLiteral("KODEHR"),
        QStringLiteral("JAM1"), QStringLiteral("JAM2") };
    return fields;
}

void TdmData::setUpClassDataSet()
{
    qryKelas.setSql(QStringLiteral(
        "SELECT TOP 10 KELAS.*, ZOB_FJP.JENJANG FROM KELAS INNER JOIN LATIHAN.dbo.ZOB_FJP "
        "ON KELAS.KODEPST = ZOB_FJP.KODEPST COLLATE DATABASE_DEFAULT ORDER BY KELAS.KODEPST, "
        "KELAS.NAMAKELAS"));
    qryKelas.setInsertStatement(kelasInsert());
    qryKelas.setUpdateStatement(kelasUpdate());
    qryKelas.setDeleteStatement(QStringLiteral("DELETE FROM KELAS WHERE KODEKLS = :Old_KODEKLS"));
    qryKelas.setKeyFields({ QStringLiteral("KODEKLS") });
    qryKelas.setRequiredFields(
        { QStringLiteral("KODEFAK"), QStringLiteral("KODEKLS"), QStringLiteral("NAMAKELAS"),
            QStringLiteral("THNAJAR"), QStringLiteral("SMTAJAR"), QStringLiteral("KODEPST"),
            QStringLiteral("KODEPSTK"), QStringLiteral("KODEMK"), QStringLiteral("KODEDSN"),
            QStringLiteral("THNKUR"), QStringLiteral("SEMUAFAK"), QStringLiteral("SEMUAZOB") });
    // GRDKEY ties a class row to its cell in the room timetable: the seven
    // values run together. It is not cut to a length, so that a row with long
    // codes can still be found from its cell.
    qryKelas.addCalculatedField(QStringLiteral("GRDKEY"), [](const QueryDataSet &ds, int row) {
        // Each value is read as text, and a null one adds nothing: KODEPST 55201, KODEMK IF101,
        // KODEDSN D01, KODERUANG R1, KODEHR 2, JAM1 3 and JAM2 4 give 55201IF101D01R1234.
        QString key;
        for (const QString &field : gridKeyFields())
            key += ds.valueAt(row, field).toString();
        return QVariant(key);
    });
}

void TdmData::setUpSharedProgrammes()
{
    // The link table is keyed by both KODEKLS and KODEPST. Update and delete find the row by the
    // old pair, so either half may change. The select's :KODEKLS is bound only when
    // reloadSharedProgrammes runs.
    qryKelasPst.setStatement(Statement(QStringLiteral(
        "SELECT KELASPST.*, NAMAPST, JENJANG FROM KELASPST INNER JOIN LATIHAN.dbo.ZOB_FJP "
        "ON KELASPST.KODEPST = ZOB_FJP.KODEPST COLLATE DATABASE_DEFAULT WHERE ZOB_FJP.BARU = 1 "
        "AND KELASPST.KODEKLS = :KODEKLS ORDER BY KODEPSTB")));
    qryKelasPst.setInsertStatement(
        QStringLiteral("INSERT INTO KELASPST (KODEKLS, KODEPST) VALUES (:KODEKLS, :KODEPST)"));
    qryKelasPst.setUpdateStatement(
        QStringLiteral("UPDATE KELASPST SET KODEKLS = :KODEKLS, KODEPST = :KODEPST "
                       "WHERE KODEKLS = :Old_KODEKLS AND KODEPST = :Old_KODEPST"));
    qryKelasPst.setDeleteStatement(QStringLiteral(
        "DELETE FROM KELASPST WHERE KODEKLS = :Old_KODEKLS AND KODEPST = :Old_KODEPST"));
    qryKelasPst.setKeyFields({ QStringLiteral("KODEKLS"), QStringLiteral("KODEPST") });
    // The shared programmes follow the class row in focus.
    connect(&qryKelas, &QueryDataSet::currentRowChanged, this, [this] {
        // A row change reloads unless all three hold: qryKelasPst is closed, it has no rows, and
        // qryKelas is closed. So before any class list was opened, row changes do not reach the
        // database.
        if (!qryKelasPst.isOpen() && qryKelasPst.rowCount() == 0 && !qryKelas.isOpen()) return;
        reloadSharedProgrammes();
    });
}

bool TdmData::reloadSharedProgrammes()
{
    Statement s = qryKelasPst.statement();
    // The class code is the current qryKelas row's KODEKLS as text, bound into the local Statement
    // that is then opened.
    s.bind(QStringLiteral("KODEKLS"), qryKelas.text(QStringLiteral("KODEKLS")));
    return OpenSQL(qryKelasPst, s);
}

bool TdmData::create()
{
    // Returns false only when ConnectDatabase fails; once connected it returns true whatever the
    // faculty read returns. The term is picked before the faculty list opens.
    if (!ConnectDatabase(database_)) return false;
    pickStartingTerm();
    OpenSQL(qryFak, statements::faculties());
    return true;
}

void TdmData::pickStartingTerm()
{
    // A term pinned in SETDEF (both keys in one statement) wins over the
    // calendar's current term.
    QHash<QString, QString> pinned;
    ReadSettings(*this, { QStringLiteral("THNAJAR"), QStringLiteral("SMTAJAR") }, &pinned);
    // Only THNAJAR decides: when it has a value, SMTAJAR is taken trimmed even if it is empty, and
    // the calendar is not read.
    if (!pinned.value(QStringLiteral("THNAJAR")).isEmpty()) {
        context_.ThnAjar = pinned.value(QStringLiteral("THNAJAR")).trimmed();
        context_.SmtAjar = pinned.value(QStringLiteral("SMTAJAR")).trimmed();
        return;
    }
    // Otherwise the term comes from the calendar row whose STARTDATE and ENDDATE, both inclusive,
    // enclose the server's current date and time; QueryGen is reused as scratch for this read.
    OpenSQL(QueryGen,
        Statement(QStringLiteral("SELECT ACADYEAR, SEMESTER FROM LATIHAN.dbo.SM69_ACADYEARDATES "
                                 "WHERE (GETDATE()>=STARTDATE) AND (GETDATE()<=ENDDATE)")));
    context_.ThnAjar = QueryGen.text(QStringLiteral("ACADYEAR")).trimmed();
    context_.SmtAjar = QueryGen.text(QStringLiteral("SEMESTER")).trimmed();
}

void TdmData::SetFakultas(const QString &thnKur)
{
    // Every statement here is rebuilt from session_.group (or the whole session_) and context_, so
    // context_ must hold the term and faculty before the call. thnKur is used only by the
    // curriculum list, and qryPstAll and qryDsn depend on neither and are set again unchanged.
    const QString &group = session_.group;
    qryPst.setStatement(statements::programmes(group, context_));
    qryPstKonsAll.setStatement(statements::concentrationsAll(group, context_));
    qryPstAll.setStatement(statements::programmesAll());
    qryMK.setStatement(statements::courses(session_, context_));
    qryMKAll.setStatement(statements::coursesAll(session_));
    qryDsn.setStatement(statements::lecturers());
    qryKur.setStatement(statements::curriculum(group, context_, thnKur));
    qryKelas.setStatement(statements::classes(session_, context_));
    qryRptKelasF.setStatement(statements::reportClasses(group, context_));
    qryRuang.setStatement(statements::rooms(group, context_, statements::RoomScope::Faculty));
    qryRuangAll.setStatement(
        statements::rooms(group, context_, statements::RoomScope::WholeInstitution));
}

} // namespace kidora
