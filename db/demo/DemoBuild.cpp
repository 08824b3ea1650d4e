/*
 * Fills a new demo database through BulkInsert. writeCommonTables writes the fixed lookup tables
 * (days, periods, groups, kinds, holidays, course-group codes), ClassWriter writes KELAS rows one
 * at a time, writeUsers stores the users of demoUsers with hashed passwords, and writeSettings
 * writes the SETDEF rows. Each writer passes its inserters to build.check and answers false at the
 * first one that does not pass. Password hashes are computed once per process under a mutex and
 * shared by later builds.
 */
#include "db/demo/DemoBuild.h"

#include "db/PasswordHash.h"
#include "db/demo/DemoInstitution.h"

#include <QHash>
#include <QMutex>
#include <QTime>

#include <thread>
#include <vector>

namespace kidora::demo {

const GeneralCourse kGeneralCourses[6] = {
    { "ZOB101", "Pendidikan Agama", 2, true },
    { "ZOB102", "Pendidikan Pancasila", 2, true },
    { "ZOB103", "Bahasa Indonesia Akademik", 2, false },
    { "ZOB104", "Pendidikan Kewarganegaraan", 2, true },
    { "ZOB105", "Pendidikan Jasmani dan Kesehatan", 2, true },
    { "ZOB106", "Pendidikan Lingkungan Sosial Budaya dan Teknologi", 2, true },
};

QString classCode(const QString &thnAjar, const QString &smtAjar, int counter)
{
    // Two digits of the year from index 2, then the term, then the counter padded to seven digits:
    // ("2024/2025", "1", 42) gives "2410000042". A counter past 9999999 widens the code rather
    // than being cut.
    return thnAjar.mid(2, 2) + smtAjar + QStringLiteral("%1").arg(counter, 7, 10, QLatin1Char('0'));
}

QString dateTimeText(const QDate &date, bool endOfDay)
{
    // With endOfDay the stamp covers the whole day, as in 2025-08-17 23:59:59; otherwise it is
    // midnight.
    return date.toString(QStringLiteral("yyyy-MM-dd"))
        + (endOfDay ? QStringLiteral(" 23:59:59") : QStringLiteral(" 00:00:00"));
}

QString academicYear(int firstYear)
{
    return QStringLiteral("%1/%2").arg(firstYear).arg(firstYear + 1);
}

// The 32 column names and the 32 "?" must stay in the same order as the add() calls in write().
ClassWriter::ClassWriter(DemoBuild &build)
    : build_(build)
    , insert_(build.db,
          "INSERT INTO KELAS (KODEFAK, KODEKLS, NAMAKELAS, THNAJAR, SMTAJAR, TAHUNMSK, KODEPST,"
          " KODEPSTK, KODEKEL, KODEMK, JMLJAM, KODEDSN, KODEDSN2, KODEDSN3, KODEDSN4, JMLPES,"
          " KODERUANG, KODEHR, JAM1, JAM2, KET, BUATUSER, BUATTGL, THNKUR, JMLMHS, SEMUAFAK,"
          " SEMUAZOB, MBKM, PPG, KERJASAMA, KELASTIPE, id_kls)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
          " ?, ?, ?, ?, ?, ?, ?)")
{ }

bool ClassWriter::write(const ClassRow &r)
{
    insert_.add(r.kodeFak).add(r.kodeKls).add(r.namaKelas).add(r.thnAjar).add(r.smtAjar);
    insert_.add(r.tahunMsk).add(r.kodePst).add(r.kodePstk).add(r.kodeKel).add(r.kodeMk);
    insert_.add(r.jmlJam);
    // The four KODEDSN columns take r.dsn's entries in order, so the columns line up only when it
    // holds four; an empty lecturer code is stored as NULL, not ''.
    for (const QString &dsn : r.dsn)
        insert_.add(dsn.isEmpty() ? QString() : dsn);
    insert_.add(r.jmlPes).add(r.ruang).add(r.hari);
    // The hours are stored as the text of their numbers.
    insert_.add(QString::number(r.jam1)).add(QString::number(r.jam2));
    insert_.add(r.ket.isEmpty() ? QString() : r.ket);
    insert_.add(r.buatUser).add(r.buatTgl).add(r.thnKur).add(r.jmlMhs);
    insert_.add(r.semuaFak).add(r.semuaZob).add(r.mbkm).add(r.ppg).add(r.kerjasama);
    insert_.add(r.kelasTipe).add(build_.random.guid());
    // exec() resets the binding index, so the same ClassWriter can be used for every class row.
    return insert_.exec();
}

bool writeCommonTables(DemoBuild &build, const QStringList &curricula)
{
    BulkInsert days(build.db, "INSERT INTO HARINAMA (KODEHR, NAMAHR) VALUES (?, ?)");
    const char *const dayNames[]
        = { "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu" };
    // Day codes are the text "1" to "7", with Senin first.
    for (int d = 0; d < 7; ++d)
        days.row(QString::number(d + 1), dayNames[d]);

    BulkInsert templates(build.db, "INSERT INTO HARIJAMT (KODEHJT, NAMAHJT) VALUES (?, ?)");
    templates.row("01", "Jam Kuliah Reguler (50 menit)");

    // Fourteen periods of 50 minutes from 07:00, with the midday break after
    // period 6 (12:00-13:00).
    BulkInsert periods(
        build.db, "INSERT INTO HARIJAMTDET (KODEHJT, JAMKE, JAM1, JAM2) VALUES (?, ?, ?, ?)");
    QTime start(7, 0);
    for (int p = 1; p <= 14; ++p) {
        // Periods 1 to 6 run from 07:00-07:50 to 11:10-12:00; period 7 restarts at 13:00, so
        // period 14 is 18:50-19:40.
        if (p == 7) start = QTime(13, 0);
        const QTime end = start.addSecs(50 * 60);
        periods.row("01", p, start.toString(QStringLiteral("HH:mm")),
            end.toString(QStringLiteral("HH:mm")));
        start = end;
    }

    BulkInsert groups(build.db, "INSERT INTO TBLKEL (KODEKEL, NAMAKEL) VALUES (?, ?)");
    groups.row("R", "Reguler");
    groups.row("I", "Internasional");
    groups.row("K", "Kerjasama");
    groups.row("M", "MBKM");
    groups.row("P", "Pendidikan Profesi Guru");

    BulkInsert kinds(build.db, "INSERT INTO UNIVPSTRGM (KODERAGAM, NAMARAGAM) VALUES (?, ?)");
    kinds.row(1, "Reguler");
    kinds.row(2, "Kelas Khusus");

    BulkInsert holidays(build.db, "INSERT INTO HARIRAYA (TANGGAL, NAMAHARI) VALUES (?, ?)");
    // Five fixed dates are written for each of two years: the build's current year and the next.
    for (int year = build.today.year(); year <= build.today.year() + 1; ++year) {
        holidays.row(dateTimeText(QDate(year, 1, 1)), "Tahun Baru Masehi");
        holidays.row(dateTimeText(QDate(year, 5, 1)), "Hari Buruh");
        holidays.row(dateTimeText(QDate(year, 6, 1)), "Hari Lahir Pancasila");
        holidays.row(dateTimeText(QDate(year, 8, 17)), "Hari Kemerdekaan");
        holidays.row(dateTimeText(QDate(year, 12, 25)), "Hari Natal");
    }

    BulkInsert courseGroups(build.db,
        "INSERT INTO SM46_DIRECTORY (DIRECTORYTYPE, DIRECTORYCODE,"
        " DIRECTORYCODE2, DESCRIPTION) VALUES ('032', ?, ?, ?)");
    const char *const groupCodes[][2] = {
        { "MKU", "Mata Kuliah Umum" },
        { "MKDK", "Mata Kuliah Dasar Kependidikan" },
        { "MKK", "Mata Kuliah Keahlian Program Studi" },
        { "MKP", "Mata Kuliah Pilihan" },
        { "MKLP", "Mata Kuliah Latihan Profesi" },
    };
    // Every curriculum gets all five group codes under type '032'.
    for (const QString &curriculum : curricula)
        for (const auto &group : groupCodes)
            courseGroups.row(group[0], curriculum, group[1]);
    // A code list of another type, which the curriculum list must not pick up.
    BulkInsert otherType(build.db,
        "INSERT INTO SM46_DIRECTORY (DIRECTORYTYPE, DIRECTORYCODE,"
        " DIRECTORYCODE2, DESCRIPTION) VALUES ('010', 'MKK', ?, ?)");
    // With no curricula, value(0) gives a null QString, which binds NULL.
    otherType.row(curricula.value(0), "Kode lain (bukan kelompok mata kuliah)");

    // The checks run only after every row has been attempted, and the chain stops at the first
    // check that fails.
    return build.check(days) && build.check(templates) && build.check(periods)
        && build.check(groups) && build.check(kinds) && build.check(holidays)
        && build.check(courseGroups) && build.check(otherType);
}

namespace {
// Hashing a password costs about a tenth of a second and 64 MiB. Every build
// of a process reuses the hashes of the first one (each hash has its own
// salt, so a reused hash is as good as a new one), and the first one hashes
// on two threads.
QHash<QString, QString> demoHashes()
{
    // Function-local statics: the cache is built once per process, and the lock is held through
    // the hashing, so a second build waits and then reuses the result.
    static QMutex mutex;
    static QHash<QString, QString> hashes;
    QMutexLocker lock(&mutex);
    if (hashes.isEmpty()) {
        QStringList passwords;
        for (const DemoUser &user : demoUsers())
            if (!user.plainText) passwords << user.password;
        std::vector<QString> results(size_t(passwords.size()));
        auto hashEvery = [&](int from) {
            for (int i = from; i < passwords.size(); i += 2)
                results[size_t(i)] = hashPassword(passwords[i]);
        };
        // The helper thread hashes the odd indices and this thread hashes the even ones; each
        // writes only its own slots of results, so no further locking is needed before join().
        std::thread helper(hashEvery, 1);
        hashEvery(0);
        helper.join();
        for (int i = 0; i < passwords.size(); ++i)
            if (!results[size_t(i)].isEmpty()) hashes.insert(passwords[i], results[size_t(i)]);
    }
    // Returns a copy, so callers read it after the lock is released.
    return hashes;
}
} // namespace

bool writeUsers(DemoBuild &build)
{
    BulkInsert users(build.db,
        "INSERT INTO USERNAME (KODEUSER, NAMAUSER, SANDI, KODEGROUP, STATUS,"
        " BACASAJA, UMUMSAJA, JMLSALAH) VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
    const QHash<QString, QString> hashes = demoHashes();
    for (const DemoUser &user : demoUsers()) {
        // Plain-text users store their password as it is; a missing hash gives an empty value and
        // ends the build with an error.
        const QString sandi = user.plainText ? user.password : hashes.value(user.password);
        if (sandi.isEmpty()) {
            build.error = QStringLiteral("Password hashing failed.");
            return false;
        }
        // Flags are stored as 1 or 0, and JMLSALAH starts at 0 in the statement text.
        users.row(user.id, user.name, sandi, user.group, user.active ? 1 : 0, user.readOnly ? 1 : 0,
            user.generalOnly ? 1 : 0);
    }
    return build.check(users);
}

bool writeSettings(DemoBuild &build, const QString &firstOpenTerm)
{
    BulkInsert settings(build.db, "INSERT INTO SETDEF (SETING, NILAI) VALUES (?, ?)");
    // TS_BUKA takes the caller's firstOpenTerm; the other values are fixed.
    const QString values[][2] = {
        { "RUN", "1" },
        { "TS_BUKA", firstOpenTerm },
        { "KUR_THN_DEF", "2024" },
        { "KUR_THN_EDIT", "1" },
        { "KUR_2018_EDIT", "1" },
        { "KUR_2024_EDIT", "1" },
        { "MUSTVERSION", "0" },
        { "CURRAPPVERSION", "v01.04.2026" },
        { "HARI_BLOK", "Sabtu,Minggu" },
        // The demo shows the "Peserta" page button so that placing can be tried.
        { "PESERTA_TAMPIL", "1" },
        // Empty: the academic calendar picks the starting term.
        { "THNAJAR", "" },
        { "SMTAJAR", "" },
    };
    for (const auto &entry : values)
        settings.row(entry[0], entry[1]);
    return build.check(settings);
}

} // namespace kidora::demo

namespace kidora {

QVector<DemoUser> demoUsers()
{
    // Every field is read as Latin-1, and the variants below change one flag each after the helper
    // builds them.
    auto user = [](const char *id, const char *name, const char *group, const char *password,
                    const char *shows) {
        DemoUser u;
        u.id = QString::fromLatin1(id);
        u.name = QString::fromLatin1(name);
        u.group = QString::fromLatin1(group);
        u.password = QString::fromLatin1(password);
        u.shows = QString::fromLatin1(shows);
        return u;
    };
    QVector<DemoUser> users;
    // Users are appended in a fixed order, which is the order writeUsers inserts them.
    users << user("ADMIN", "Administrator Jadwal", "ZOB", "admin123",
        "whole institution: every faculty, room and day");
    users << user("FAKD", "Operator FPMIPA", "D", "fakd123",
        "faculty D: its rooms and the shared rooms, Sabtu/Minggu hidden");
    users << user("FAKG", "Operator Kampus Sukamaju", "G", "fakg123",
        "regional campus G: may change general-course classes");
    users << user("FAKP", "Operator Pascasarjana", "P", "fakp123",
        "faculty P: teaching-load question when storing a new class");
    users << user("PRODI", "Operator Prodi Matematika", "D011", "prodi123",
        "programme user of D0111 Matematika (faculty D)");
    users << user("PRODILAMA", "Operator Prodi Lama", "D019", "prodilama123",
        "programme without a current row: empty faculty code");
    DemoUser readOnly
        = user("BACA", "Pemantau FPMIPA", "D", "baca123", "read-only user of faculty D");
    readOnly.readOnly = true;
    users << readOnly;
    DemoUser general
        = user("UMUM", "Operator MKU FPMIPA", "D", "umum123", "general courses only, faculty D");
    general.generalOnly = true;
    users << general;
    DemoUser inactive = user(
        "NONAKTIF", "Akun Nonaktif", "D", "nonaktif123", "inactive account: the login refuses it");
    inactive.active = false;
    users << inactive;
    users << user("OPR039", "Koordinator MKU", "D", "opr039demo", "general-course coordinator");
    users << user(
        "PULV002", "Koordinator MKU Pagi", "D", "pulv002demo", "general-course coordinator");
    users << user("PULV024", "Koordinator MKU Pascasarjana", "P", "pulv024demo",
        "general-course coordinator in faculty P");
    // LAMA is the only plainText user, so demoHashes never hashes its password.
    DemoUser legacy = user("LAMA", "Akun Lama", "D", "lama123",
        "older row with a plain-text password (rehashed at login)");
    legacy.plainText = true;
    users << legacy;
    return users;
}

} // namespace kidora
