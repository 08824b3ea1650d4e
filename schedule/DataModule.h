#pragma once

#include "db/Command.h"
#include "db/QueryDataSet.h"
#include "schedule/Session.h"
#include "schedule/TermContext.h"

#include <QMap>
#include <QObject>

namespace kidora {

class Database;

// The columns of a class row the editor writes (insert and update), KODEKLS first.
QStringList classWrittenColumns();

// The data module: the schedule connection's scratch objects, the named data
// sets of the editor with their statements, and the term and faculty context.
// It owns no connection; the caller keeps the Database alive for its lifetime.
class TdmData : public QObject
{
    Q_OBJECT
public:
    explicit TdmData(Database &database, QObject *parent = nullptr);

    Database &database() const { return database_; }
    TermContext &context() { return context_; }
    const TermContext &context() const { return context_; }
    // The signed-in user, the user's rights and the settings switches.
    Session &session() { return session_; }
    const Session &session() const { return session_; }

    // Creation: opens the connection (showing "Gagal koneksi ke Database." when
    // it cannot), picks the starting term and opens the faculty list. False when
    // there is no connection.
    bool create();
    // The starting term: a SETDEF pin (THNAJAR/SMTAJAR), else the calendar row
    // that contains the server's date.
    void pickStartingTerm();

    // Rewrites the statements of the faculty-dependent data sets for the current
    // context and the given curriculum year. Opens none of them.
    void SetFakultas(const QString &thnKur);

    // Whether class rows and their shared programmes may be changed: the last
    // outcome of the edit rule (term, curriculum and the user's rights). It
    // starts refused, so nothing can change before a term was chosen.
    bool classEditAllowed() const { return classEditAllowed_; }
    // reason: why changes are refused, in the user's words ("" when allowed
    // or when the generic refusal will do).
    void setClassEditAllowed(bool allowed, const QString &reason = QString())
    {
        classEditAllowed_ = allowed;
        classEditRefusal_ = allowed ? QString() : reason;
    }
    QString classEditRefusal() const { return classEditRefusal_; }

    // Reads the shared programmes of the class row in focus (qryKelasPst); a
    // failing read is reported and logged like every other.
    bool reloadSharedProgrammes();

    // The data set of the given name ("qryKelas", "QueryGen", ...), or null.
    QueryDataSet *dataSet(const QString &name) const { return dataSets_.value(name); }

    // Scratch objects.
    QueryDataSet QueryGen, QueryGen2, QueryGen3, QueryGenF, QueryR;
    Command SQLGen, SQLGenU;

    // Named data sets.
    QueryDataSet qryKelas, qryKelasPst, qryRuang, qryRuangAll, qryHariNama, qryHariJamTDet, qryDsn,
        qryPst, qryPstAll, qryPstKonsAll, qryMK, qryMKAll, qryKur, qryFak, qryRptKelas,
        qryRptKelasF, qryKelasPes, qryKelasMhs;

    // The class row columns that the class key GRDKEY runs together.
    static const QStringList &gridKeyFields();

private:
    void setUpClassDataSet();
    void setUpSharedProgrammes();
    void registerDataSets();

    Database &database_;
    TermContext context_;
    Session session_;
    QMap<QString, QueryDataSet *> dataSets_;
    bool classEditAllowed_ = false;
    QString classEditRefusal_;
};

// Statement texts of the faculty-dependent data sets (their clause pieces come
// from the context). Kept apart from the data module so that tests can read
// them without opening anything.
namespace statements {
Statement programmes(const QString &group, const TermContext &c); // qryPst
Statement concentrationsAll(const QString &group, const TermContext &c); // qryPstKonsAll
Statement programmesAll(); // qryPstAll
Statement courses(const Session &session, const TermContext &c); // qryMK
Statement coursesAll(const Session &session); // qryMKAll
Statement lecturers(); // qryDsn
Statement curriculum(const QString &group, const TermContext &c, const QString &thnKur); // qryKur
Statement classes(const Session &session, const TermContext &c); // qryKelas
// The report statement up to "WHERE KELAS.THNAJAR = "; the printed reports' form
// also starts with the class code.
Statement reportClassesHead(bool withClassCode = false);
Statement reportClasses(const QString &group, const TermContext &c); // qryRptKelasF
// The rooms of the term's room list: the user's faculty and the shared rooms
// (qryRuang), only the active ones among them (the lookup's qryRuang), or every
// room of the institution (qryRuangAll).
enum class RoomScope { Faculty, FacultyActive, WholeInstitution };
Statement rooms(const QString &group, const TermContext &c, RoomScope scope);
Statement faculties(); // qryFak
Statement days(); // qryHariNama
Statement periods(); // qryHariJamTDet
} // namespace statements

} // namespace kidora
