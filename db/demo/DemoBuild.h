#pragma once

#include "db/demo/BulkInsert.h"
#include "db/demo/DemoRandom.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace kidora::demo {

// State shared by the parts of one demo build: the open handle (inside the
// build's transaction), the seeded generator, the build date and the first
// error.
struct DemoBuild
{
    sqlite3 *db = nullptr;
    DemoRandom random { 0 };
    QDate today;
    QString error;
    std::function<void(int)> progress;

    // Keeps the first failure of a table's inserts; false when there was one.
    bool check(const BulkInsert &insert)
    {
        if (insert.failed() && error.isEmpty()) error = insert.error();
        return error.isEmpty();
    }
    void report(int percent)
    {
        if (progress) progress(percent);
    }
};

// One KELAS row as the generator writes it (the columns the database keeps
// itself are left to it, except id_kls, which is drawn from the seed so that
// builds are repeatable). Empty lecturer slots are NULL.
struct ClassRow
{
    QString kodeFak, kodeKls, namaKelas, thnAjar, smtAjar, tahunMsk, kodePst, kodePstk, kodeKel,
        kodeMk, thnKur;
    int jmlJam = 0;
    QString dsn[4];
    int jmlPes = 0;
    int jmlMhs = 0;
    QString ruang, hari;
    int jam1 = 0, jam2 = 0;
    QString ket;
    int semuaFak = 0, semuaZob = 0, mbkm = 0, ppg = 0, kerjasama = 0;
    QString kelasTipe = QStringLiteral("Reguler");
    QString buatUser = QStringLiteral("ADMIN");
    QString buatTgl;
};

class ClassWriter
{
public:
    explicit ClassWriter(DemoBuild &build);
    bool write(const ClassRow &row);
    bool ok() { return build_.check(insert_); }
    qint64 rows() const { return insert_.rows(); }

private:
    DemoBuild &build_;
    BulkInsert insert_;
};

// Class code of a term: characters 3-4 of the academic year, the semester and
// a seven-digit counter ("2410000001"), as the editor numbers new classes.
QString classCode(const QString &thnAjar, const QString &smtAjar, int counter);

// "yyyy-MM-dd HH:mm:ss", the form GETDATE() compares with.
QString dateTimeText(const QDate &date, bool endOfDay = false);

// Academic year text of the year that starts in firstYear: "2024/2025".
QString academicYear(int firstYear);

// Reference rows both sizes share: days, periods, class groups, programme
// kinds, holidays, course groups, users and settings.
bool writeCommonTables(DemoBuild &build, const QStringList &curricula);
bool writeUsers(DemoBuild &build);
bool writeSettings(DemoBuild &build, const QString &firstOpenTerm);

// Whole-institution general courses (UMUM = 1). "ZOB103" is general from
// curriculum 2024 on only.
struct GeneralCourse
{
    const char *code;
    const char *name;
    int credits;
    bool generalIn2018;
};
extern const GeneralCourse kGeneralCourses[6];

} // namespace kidora::demo
