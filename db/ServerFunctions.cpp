#include "db/ServerFunctions.h"

#include "db/ServerTextFunctions.h"
#include "db/SqliteHandle.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <cmath>

// Server-side functions of the embedded database. On SQL Server they are
// scalar functions of the databases; here they are registered on every SQLite
// connection under their bare names (the dialect adapter drops "dbo." and
// "LATIHAN.dbo.").
//
// Display texts (a NULL or empty code gives NULL, shown as an empty cell; other
// NULL arguments count as empty text, credit numbers as 0):
//   fnKODENAMA(code, name)                    "1001 - Budi Santoso"
//   fnPSTNAMA(programme, name, level)         "D0101 - Pendidikan Matematika - S1"
//   fnFAKPSTNAMA(faculty, programme, name, level)
//                                             "FPMIPA - D0101 - Pendidikan Matematika - S1"
//   fnMKNAMA(course, name, credits)           "MK101 - Kalkulus I - 3 sks"
//   fnMKNAMASKS(course, name, credits, SKSTM, SKSPR)
//                                             "MK101 - Kalkulus I - 3 sks (2/1)"
//   fnMKNAMASKSSMT(course, name, credits, SKSTM, SKSPR, semester)
//                                             "MK101 - Kalkulus I - 3 sks (2/1) - Smt 3"
//   fnKATASC(text)                            "FAKULTAS ILMU PENDIDIKAN" -> "Fakultas Ilmu
//   Pendidikan"
// An empty name or level is left out together with its " - ". The class editor
// reads a course's credit count from the characters just before " sks (", so
// the credit number always stands right before " sks (" in the course texts.
//
// Clash functions, each returning the text "<count>=<code>,<code>,..." (nothing
// after "=" when there is no clash):
//   fnCekKlsNewRuang(KODERUANG, KODEHR, JAM1, JAM2, ThnAjar, SmtAjar, KodeFak, KODEKLS)
//   fnCekKlsNewDosen(KODEDSN, KODEHR, JAM1, JAM2, ThnAjar, SmtAjar, KodeFak, KODEKLS)
//   fnCekKlsNewRombel(KODEPST, KODEPSTK, TAHUNMSK, NAMAKELAS, KODEHR, JAM1, JAM2,
//                     ThnAjar, SmtAjar, KodeFak, KODEKLS)
// A stored class clashes when it has the same THNAJAR, SMTAJAR and KODEHR, the
// same room / the lecturer in any of its four slots KODEDSN..KODEDSN4 / the same
// student group (KODEPST, KODEPSTK, TAHUNMSK, NAMAKELAS), and its periods
// overlap: stored.JAM1 <= JAM2 and JAM1 <= stored.JAM2, compared as whole
// numbers, so a class inside another counts and 1-2 against 2-3 clashes (both
// hold period 2). The class named by the last argument (the class being
// changed) is not counted, and a class with the lecturer in two slots counts
// once. An empty room, lecturer or programme code means there is nothing to
// clash with: "0=". KodeFak does not narrow the count: a room is named by its
// code alone and is shared across faculties, a lecturer teaches in several
// faculties, and a user of the whole institution sends an empty KodeFak.

namespace kidora {

using namespace servertext;

namespace {

// ---- clash functions ------------------------------------------------------

// Each connection keeps its three clash statements prepared (they run twice
// or more per store); the look-up itself runs on the KELAS clash indexes.
// Qt's SQLite driver closes its handle with sqlite3_close, which refuses
// while any statement of ours is still prepared: Database::close releases
// them first (releaseServerFunctions).
const char *const kRoomSql
    = "SELECT KODEKLS FROM KELAS"
      " WHERE KODERUANG = ?1 AND THNAJAR = ?2 AND SMTAJAR = ?3 AND KODEHR = ?4"
      " AND CAST(JAM1 AS INTEGER) <= ?6 AND ?5 <= CAST(JAM2 AS INTEGER) AND KODEKLS <> ?7"
      " ORDER BY KODEKLS";

#define KIDORA_DSN_SLOT(col)                                                                       \
    "SELECT KODEKLS FROM KELAS"                                                                    \
    " WHERE " col " = ?1 AND THNAJAR = ?2 AND SMTAJAR = ?3 AND KODEHR = ?4"                        \
    " AND CAST(JAM1 AS INTEGER) <= ?6 AND ?5 <= CAST(JAM2 AS INTEGER) AND KODEKLS <> ?7"

// UNION (not UNION ALL): a class with the lecturer in two slots counts once.
const char *const kLecturerSql
    = KIDORA_DSN_SLOT("KODEDSN") " UNION " KIDORA_DSN_SLOT("KODEDSN2") " UNION " KIDORA_DSN_SLOT(
        "KODEDSN3") " UNION " KIDORA_DSN_SLOT("KODEDSN4") " ORDER BY 1";
#undef KIDORA_DSN_SLOT

const char *const kGroupSql
    = "SELECT KODEKLS FROM KELAS"
      " WHERE KODEPST = ?8 AND TAHUNMSK = ?9 AND NAMAKELAS = ?10 AND KODEPSTK = ?11"
      " AND THNAJAR = ?2 AND SMTAJAR = ?3 AND KODEHR = ?4"
      " AND CAST(JAM1 AS INTEGER) <= ?6 AND ?5 <= CAST(JAM2 AS INTEGER) AND KODEKLS <> ?7"
      " ORDER BY KODEKLS";

struct ClashArgs
{
    sqlite3_value *code = nullptr; // room or lecturer; unused for the student group
    sqlite3_value *day = nullptr;
    sqlite3_value *firstPeriod = nullptr;
    sqlite3_value *lastPeriod = nullptr;
    sqlite3_value *year = nullptr;
    sqlite3_value *semester = nullptr;
    sqlite3_value *ownCode = nullptr;
    sqlite3_value *group[4] = {}; // KODEPST, TAHUNMSK, NAMAKELAS, KODEPSTK
};

void bindText(sqlite3_stmt *statement, int index, sqlite3_value *value)
{
    const auto *text = sqlite3_value_text(value);
    if (!text) text = reinterpret_cast<const unsigned char *>("");
    sqlite3_bind_text(statement, index, reinterpret_cast<const char *>(text),
        sqlite3_value_bytes(value), SQLITE_TRANSIENT);
}

// The prepared clash statements of one connection, by kind.
struct ClashStatements
{
    sqlite3_stmt *kept[3] = {};
    void finalize()
    {
        for (sqlite3_stmt *&statement : kept) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
};
enum ClashKind { RoomClash, LecturerClash, GroupClash };

QHash<sqlite3 *, ClashStatements *> &keptStatements()
{
    // Never destroyed: a connection may close during the program's exit.
    static auto *byConnection = new QHash<sqlite3 *, ClashStatements *>;
    return *byConnection;
}

// The statement of a kind, prepared at its first use on the connection.
sqlite3_stmt *clashStatement(sqlite3_context *context, ClashKind kind, const char *sql)
{
    auto *kept = static_cast<ClashStatements *>(sqlite3_user_data(context));
    sqlite3_stmt *&statement = kept->kept[kind];
    if (!statement
        && sqlite3_prepare_v3(sqlite3_context_db_handle(context), sql, -1,
               SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return statement;
}

void runClash(sqlite3_context *context, ClashKind kind, const char *sql, const ClashArgs &args)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    sqlite3_stmt *statement = clashStatement(context, kind, sql);
    if (!statement) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    // Resets the kept statement on every way out: no read stays open.
    struct Reset
    {
        sqlite3_stmt *statement;
        ~Reset()
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset { statement };
    if (args.code) bindText(statement, 1, args.code);
    bindText(statement, 2, args.year);
    bindText(statement, 3, args.semester);
    bindText(statement, 4, args.day);
    // Periods as whole numbers, read the way CAST(x AS INTEGER) reads text.
    sqlite3_bind_int64(statement, 5, sqlite3_value_int64(args.firstPeriod));
    sqlite3_bind_int64(statement, 6, sqlite3_value_int64(args.lastPeriod));
    bindText(statement, 7, args.ownCode);
    for (int i = 0; i < 4; ++i)
        if (args.group[i]) bindText(statement, 8 + i, args.group[i]);

    QByteArray codes;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (count++) codes += ',';
        codes += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
            sqlite3_column_bytes(statement, 0));
    }
    if (rc != SQLITE_DONE) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    const QByteArray result = QByteArray::number(count) + '=' + codes;
    sqlite3_result_text(context, result.constData(), result.size(), SQLITE_TRANSIENT);
}

void noClash(sqlite3_context *context)
{
    sqlite3_result_text(context, "0=", 2, SQLITE_STATIC);
}

// Arguments (code, KODEHR, JAM1, JAM2, ThnAjar, SmtAjar, KodeFak, KODEKLS).
ClashArgs byCode(sqlite3_value **argv)
{
    ClashArgs args;
    args.code = argv[0];
    args.day = argv[1];
    args.firstPeriod = argv[2];
    args.lastPeriod = argv[3];
    args.year = argv[4];
    args.semester = argv[5];
    args.ownCode = argv[7];
    return args;
}

void fnCekKlsNewRuang(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return noClash(context);
    runClash(context, RoomClash, kRoomSql, byCode(argv));
}

void fnCekKlsNewDosen(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return noClash(context);
    runClash(context, LecturerClash, kLecturerSql, byCode(argv));
}

// Arguments (KODEPST, KODEPSTK, TAHUNMSK, NAMAKELAS, KODEHR, JAM1, JAM2,
// ThnAjar, SmtAjar, KodeFak, KODEKLS).
void fnCekKlsNewRombel(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return noClash(context);
    ClashArgs args;
    args.group[0] = argv[0];
    args.group[1] = argv[2];
    args.group[2] = argv[3];
    args.group[3] = argv[1];
    args.day = argv[4];
    args.firstPeriod = argv[5];
    args.lastPeriod = argv[6];
    args.year = argv[7];
    args.semester = argv[8];
    args.ownCode = argv[10];
    runClash(context, GroupClash, kGroupSql, args);
}

// CONCAT(a, b, ...): the server's text concatenation, a NULL counting as
// empty text. Statements join two columns with it where "+" would add numbers
// on the embedded back end.
void concat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        const unsigned char *text = sqlite3_value_text(argv[i]);
        if (text) out.append(reinterpret_cast<const char *>(text), sqlite3_value_bytes(argv[i]));
    }
    sqlite3_result_text(context, out.constData(), out.size(), SQLITE_TRANSIENT);
}

struct FunctionDef
{
    const char *name;
    int arguments;
    bool deterministic;
    void (*call)(sqlite3_context *, int, sqlite3_value **);
    bool clash = false; // runs a kept clash statement
};

// Called by SQLite when the connection closes (the last clash function is
// dropped): the statements were released before the close.
void dropKeptStatements(void *data)
{
    auto *kept = static_cast<ClashStatements *>(data);
    QHash<sqlite3 *, ClashStatements *> &all = keptStatements();
    for (auto it = all.begin(); it != all.end();)
        it = it.value() == kept ? all.erase(it) : std::next(it);
    kept->finalize();
    delete kept;
}

const FunctionDef kFunctions[] = {
    { "GETDATE", 0, false, getdate },
    { "CONCAT", -1, true, concat },
    { "fnKODENAMA", 2, true, fnKodeNama },
    { "fnPSTNAMA", 3, true, fnPstNama },
    { "fnFAKPSTNAMA", 4, true, fnFakPstNama },
    { "fnMKNAMA", 3, true, fnMkNama },
    { "fnMKNAMASKS", 5, true, fnMkNamaSks },
    { "fnMKNAMASKSSMT", 6, true, fnMkNamaSksSmt },
    { "fnKATASC", 1, true, fnKataSc },
    { "fnCekKlsNewRuang", 8, false, fnCekKlsNewRuang, true },
    { "fnCekKlsNewDosen", 8, false, fnCekKlsNewDosen, true },
    { "fnCekKlsNewRombel", 11, false, fnCekKlsNewRombel, true },
};

} // namespace

bool registerServerFunctions(QSqlDatabase &connection)
{
    sqlite3 *db = sqliteHandle(connection);
    if (!db) return false;
    auto *kept = new ClashStatements;
    keptStatements().insert(db, kept);
    const FunctionDef *lastClash = nullptr;
    for (const FunctionDef &f : kFunctions)
        if (f.clash) lastClash = &f;
    for (const FunctionDef &f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The kept statements are freed once, with the last clash function.
        if (sqlite3_create_function_v2(db, f.name, f.arguments, flags, f.clash ? kept : nullptr,
                f.call, nullptr, nullptr, &f == lastClash ? dropKeptStatements : nullptr)
            != SQLITE_OK)
            return false;
    }
    return true;
}

void releaseServerFunctions(QSqlDatabase &connection)
{
    sqlite3 *db = sqliteHandle(connection);
    if (!db) return;
    if (ClashStatements *kept = keptStatements().value(db)) kept->finalize();
}

} // namespace kidora
