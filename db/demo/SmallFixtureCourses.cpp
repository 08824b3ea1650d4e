/*
 * Writes the small demo institution's course catalogue and curriculum plan as two bulk inserts. A
 * fixed table of programme courses goes into SM17_COURSE, and then each entry of kGeneralCourses
 * is added once for each of the curricula 2013, 2018 and 2024. A fixed table of programme-course
 * assignments goes into SM18_PROGRAMCOURSES, and then every general course is added for five
 * programmes in curricula 2018 and 2024. The result is true only when b.check accepts both
 * inserts.
 */
#include "db/demo/DemoBuild.h"
#include "db/demo/DemoFixture.h"
#include "db/demo/DemoParts.h"

// The small demo institution's courses and their curriculum rows, kept apart
// from the rest of the fixture because the table is long.

namespace kidora::demo {

namespace fx = fixture;

bool writeSmallFixtureCourses(DemoBuild &b)
{
    // The placeholders bind in the field order of C below. In every row written here, including
    // the general-course rows, SKSTM plus SKSPR equals CREDITHOURS.
    BulkInsert ins(b.db,
        "INSERT INTO SM17_COURSE (COURSECODE, THNKUR, COURSENAME, CREDITHOURS,"
        " SKSTM, SKSPR, UMUM, KIDOLBH1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    struct C
    {
        const char *code, *curriculum, *name;
        int credits, tm, pr, umum, kidolbh1;
    };
    // A code can appear under several curricula with different values, so a row is identified by
    // code plus curriculum. For example, MT101 is split 2+1 in 2024, is 3+0 in 2018, and is named
    // Kalkulus in 2013. UMUM is 0 in every row here, and KIDOLBH1 is 0 only for MT202.
    const C courses[] = {
        { "MT101", "2024", "Kalkulus I", 3, 2, 1, 0, 1 },
        { "MT102", "2024", "Logika Matematika", 2, 2, 0, 0, 1 },
        { "MT201", "2024", "Aljabar Linear", 3, 3, 0, 0, 1 },
        { "MT202", "2024", "Statistika Dasar", 3, 2, 1, 0, 0 },
        { "MT301", "2024", "Analisis Real", 3, 3, 0, 0, 1 },
        { "MT302", "2024", "Praktikum Komputasi", 2, 0, 2, 0, 1 },
        { "MT303", "2024", "Pemrograman Komputer", 4, 2, 2, 0, 1 },
        { "FI101", "2024", "Fisika Dasar I", 3, 2, 1, 0, 1 },
        { "FI201", "2024", "Mekanika", 3, 3, 0, 0, 1 },
        { "SD101", "2024", "Konsep Dasar Matematika SD", 3, 3, 0, 0, 1 },
        { "SD102", "2024", "Pendidikan Seni di SD", 2, 1, 1, 0, 1 },
        { "PS601", "2024", "Filsafat Pendidikan Matematika", 3, 3, 0, 0, 1 },
        { "PS602", "2024", "Metodologi Penelitian Pendidikan", 3, 3, 0, 0, 1 },
        { "PS603", "2024", "Seminar Pendidikan Matematika", 2, 2, 0, 0, 1 },
        { "PS604", "2024", "Kajian Kurikulum Matematika", 2, 2, 0, 0, 1 },
        { "MT101", "2018", "Kalkulus I", 3, 3, 0, 0, 1 },
        { "MT102", "2018", "Logika Matematika", 2, 2, 0, 0, 1 },
        { "MT201", "2018", "Aljabar Linear", 3, 3, 0, 0, 1 },
        { "MT301", "2018", "Analisis Real", 3, 3, 0, 0, 1 },
        { "MT302", "2018", "Praktikum Komputasi", 2, 0, 2, 0, 1 },
        { "FI201", "2018", "Mekanika", 3, 3, 0, 0, 1 },
        { "SD101", "2018", "Konsep Dasar Matematika SD", 3, 3, 0, 0, 1 },
        { "MT101", "2013", "Kalkulus", 3, 3, 0, 0, 1 },
        { "MT201", "2013", "Aljabar Linear", 2, 2, 0, 0, 1 },
        { "MT302", "2013", "Praktikum Komputasi", 1, 0, 1, 0, 1 },
    };
    for (const C &c : courses)
        ins.row(c.code, c.curriculum, c.name, c.credits, c.tm, c.pr, c.umum, c.kidolbh1);
    // General courses put all their credits under SKSTM with 0 under SKSPR. UMUM is 1 for every
    // general course in 2024, but in 2013 and 2018 it is 1 only where generalIn2018 is set. For
    // example, a course without that flag gets UMUM 0 twice and UMUM 1 once.
    for (const char *curriculum : { "2013", "2018", "2024" }) {
        // The year is turned into a QString so it can be compared with the QLatin1String and bound
        // as a row value.
        const QString year = QString::fromLatin1(curriculum);
        for (const GeneralCourse &g : kGeneralCourses) {
            const bool general = year == QLatin1String("2024") || g.generalIn2018;
            ins.row(g.code, year, g.name, g.credits, g.credits, 0, general ? 1 : 0, 1);
        }
    }

    BulkInsert plan(b.db,
        "INSERT INTO SM18_PROGRAMCOURSES (PROGRAM, COURSECODE, THNKUR, KELOMPOK,"
        " SEMESTER, SMT, PENGALI) VALUES (?, ?, ?, ?, ?, ?, 1)");
    struct Pc
    {
        const char *programme, *code, *curriculum, *group;
        int semester;
    };
    // Each code and curriculum pair here has a row in courses above. Only D0101's MT303 is in
    // group MKP.
    const Pc programmeCourses[] = {
        { "D0101", "MT101", "2024", "MKK", 1 },
        { "D0101", "MT102", "2024", "MKK", 1 },
        { "D0101", "MT201", "2024", "MKK", 3 },
        { "D0101", "MT202", "2024", "MKK", 3 },
        { "D0101", "MT303", "2024", "MKP", 3 },
        { "D0101", "MT301", "2024", "MKK", 5 },
        { "D0111", "MT101", "2024", "MKK", 1 },
        { "D0111", "MT201", "2024", "MKK", 1 },
        { "D0111", "MT302", "2024", "MKK", 1 },
        { "D0111", "MT202", "2024", "MKK", 3 },
        { "D0111", "MT301", "2024", "MKK", 3 },
        { "D0201", "FI101", "2024", "MKK", 1 },
        { "D0201", "MT101", "2024", "MKK", 1 },
        { "D0201", "MT102", "2024", "MKK", 1 },
        { "D0201", "FI201", "2024", "MKK", 3 },
        { "G0101", "SD101", "2024", "MKK", 1 },
        { "G0101", "SD102", "2024", "MKK", 1 },
        { "G0201", "SD102", "2024", "MKK", 1 },
        { "P0101", "PS601", "2024", "MKK", 1 },
        { "P0101", "PS602", "2024", "MKK", 1 },
        { "P0101", "PS603", "2024", "MKK", 1 },
        { "P0201", "PS602", "2024", "MKK", 1 },
        { "P0201", "PS604", "2024", "MKK", 1 },
        { "P0301", "PS601", "2024", "MKK", 1 },
        { "P0301", "PS602", "2024", "MKK", 1 },
        { "D0101", "MT101", "2018", "MKK", 1 },
        { "D0101", "MT102", "2018", "MKK", 1 },
        { "D0101", "MT201", "2018", "MKK", 3 },
        { "D0101", "MT301", "2018", "MKK", 5 },
        { "D0101", "MT302", "2018", "MKK", 5 },
        { "D0201", "FI201", "2018", "MKK", 5 },
        { "G0101", "SD101", "2018", "MKK", 1 },
        { "D0101", "MT101", "2013", "MKK", 1 },
        { "D0101", "MT201", "2013", "MKK", 3 },
        { "D0101", "MT302", "2013", "MKK", 5 },
    };
    // SMT comes from the parity of the semester: odd gives "1" and even gives "2". Every semester
    // in this table is 1, 3 or 5, so these rows all get "1". PENGALI is fixed at 1 in the
    // statement.
    for (const Pc &p : programmeCourses)
        plan.row(p.programme, p.code, p.curriculum, p.group, p.semester,
            QString::number(p.semester % 2 ? 1 : 2));
    // General courses are planned in group MKU for 2018 and 2024 only, although the course table
    // also holds them for 2013. A code ending in '3' goes to semester 1 and any other code to
    // semester 2, and SMT repeats that number.
    for (const char *programme : { "D0101", "D0111", "D0201", "G0101", "G0201" }) {
        for (const char *curriculum : { "2018", "2024" }) {
            for (const GeneralCourse &g : kGeneralCourses) {
                const int semester = QByteArray(g.code).endsWith('3') ? 1 : 2;
                plan.row(programme, g.code, curriculum, "MKU", semester, QString::number(semester));
            }
        }
    }
    // The && short-circuits, so plan is checked only when ins passed.
    return b.check(ins) && b.check(plan);
}

} // namespace kidora::demo
