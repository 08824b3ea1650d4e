#include "core/AppGlobals.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoInstitution.h"
#include "schedule/ClassCode.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/TermFilters.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// The shared full demo database when the bench helper is there; else the
// small institution built into a temporary file.
#if __has_include("bench/BenchDatabase.h")
#include "bench/BenchDatabase.h"
#define KIDORA_BENCH_FULL_DATABASE 1
#endif
#include "bench/BenchClassPage.h"

using namespace kidora;

namespace {

using bench::BenchClassPage;
using bench::NoFocus;

// One database for both benchmarks, and a class of its current term whose
// programme, course, lecturer and room the new class borrows. The new class
// goes to Minggu, periods 13-14, where no class of the demo term is taught.
struct StoreSetup
{
    // size 1: the full institution; size 4: its current term grown fourfold.
    explicit StoreSetup(int size)
    {
#ifdef KIDORA_BENCH_FULL_DATABASE
        const QString connection = QStringLiteral("benchStore%1").arg(size);
        db = size == 4 ? bench::openGrownDatabase(connection) : bench::openFullDatabase(connection);
        const bench::BenchTerm term = bench::currentTerm(*db);
        thnAjar = term.thnAjar;
        smtAjar = term.smtAjar;
#else
        Q_UNUSED(size);
        ConnectionSettings settings;
        settings.sqliteFile = dir.filePath(QStringLiteral("small.sqlite"));
        db = std::make_unique<Database>(settings, QStringLiteral("benchStore"));
        QString error;
        if (!db->open(&error) || !buildDemoDatabase(*db, DemoSize::Small, kDefaultDemoSeed, &error))
            qFatal("bench store database: %s", qPrintable(error));
        thnAjar = QStringLiteral("2024/2025");
        smtAjar = QStringLiteral("1");
#endif
        QueryDataSet pick(db.get(), QStringLiteral("pick"));
        if (!OpenSQL(pick,
                Statement("SELECT TOP 1 * FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S "
                          "AND KODEDSN2 IS NULL AND KODEFAK <> 'P' ORDER BY KODEKLS")
                    .bind("T", thnAjar)
                    .bind("S", smtAjar))
            || pick.isEmpty())
            qFatal("bench store: no class in %s-%s", qPrintable(thnAjar), qPrintable(smtAjar));
        for (const char *column : { "KODEFAK", "THNKUR", "KODEPST", "KODEPSTK", "TAHUNMSK",
                 "KODEMK", "KODEDSN", "KODERUANG" })
            model.insert(QString::fromLatin1(column), pick.text(QString::fromLatin1(column)));
    }

    // Removes the classes the benchmark stored: one by its code between
    // iterations (a seek, so the pause does not read the whole term), all of
    // them at the end.
    void removeStored(const QString &code = QString())
    {
        QSqlQuery q = db->makeQuery();
        QString error;
        const Statement remove = code.isEmpty()
            ? Statement("DELETE FROM KELAS WHERE NAMAKELAS = 'BENCH'")
            : Statement("DELETE FROM KELAS WHERE KODEKLS = ?").add(code);
        if (!db->run(q, remove, &error)) qFatal("bench store: %s", qPrintable(error));
    }

#ifndef KIDORA_BENCH_FULL_DATABASE
    QTemporaryDir dir;
#endif
    std::unique_ptr<Database> db;
    QString thnAjar, smtAjar;
    QHash<QString, QString> model;
};

// Kept until the process ends: a database connection must not outlive the
// application object, which static destructors would make it do.
StoreSetup &setup(int size)
{
    static std::map<int, StoreSetup *> setups;
    StoreSetup *&s = setups[size];
    if (!s) s = new StoreSetup(size);
    return *s;
}

} // namespace

// Storing one new class through the editor's rules: before-insert guard and
// defaults, the before-post sequence (guards, required values, the end
// period, the stamp) and the locked write (the four clash functions, the class
// code, the insert, the history row). Held to within twice the plain form below.
static void BM_StoreNewClass(benchmark::State &state)
{
    StoreSetup &s = setup(static_cast<int>(state.range(0)));
    const QString curriculum = s.model.value("THNKUR");
    TdmData dm(*s.db);
    dm.session().userCode = QStringLiteral("BENCH");
    dm.session().group = s.model.value("KODEFAK");
    TermContext &c = dm.context();
    c.ThnAjar = s.thnAjar;
    c.SmtAjar = s.smtAjar;
    c.ThnKur = curriculum;
    c.KodeFak = s.model.value("KODEFAK");
    dm.SetFakultas(curriculum);
    dm.setClassEditAllowed(true); // an open term and curriculum
    TdmLookUp lookup(dm);
    if (!OpenSQL(dm.qryKelas, TermFilters(dm, lookup).classStatement(curriculum))) {
        state.SkipWithError("class list");
        return;
    }
    BenchClassPage page;
    page.term = s.thnAjar + QLatin1Char('-') + s.smtAjar;
    page.curriculum = curriculum;
    NoFocus focus;
    ClassLifeCycle lifeCycle(dm, lookup, page, focus);
    lifeCycle.attach();
    ClassSave save(dm, lookup, page, focus, lifeCycle);
    save.attach();
    QueryDataSet &kelas = dm.qryKelas;

    for (auto _ : state) {
        if (!kelas.insert()) {
            state.SkipWithError("insert refused");
            break;
        }
        for (const char *column :
            { "KODEPST", "KODEPSTK", "TAHUNMSK", "KODEMK", "KODEDSN", "KODERUANG" })
            kelas.setValue(QString::fromLatin1(column), s.model.value(QString::fromLatin1(column)));
        kelas.setValue("NAMAKELAS", "BENCH");
        kelas.setValue("JMLJAM", 2);
        kelas.setValue("KODEHR", "7");
        kelas.setValue("JAM1", "13");
        kelas.setValue("JAM2", "14");
        if (!kelas.post()) {
            state.SkipWithError("store refused");
            break;
        }
        state.PauseTiming();
        s.removeStored(kelas.text("KODEKLS"));
        state.ResumeTiming();
    }
    s.removeStored();
}
// Arg 1: the full term; arg 4: the same term at four times its classes. A
// store is a handful of index seeks and one insert, so both should be alike.
BENCHMARK(BM_StoreNewClass)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The statements of that store alone, without the data sets and rules: the
// four clash functions, the class code and the insert.
static void BM_StoreNewClassBareStatements(benchmark::State &state)
{
    StoreSetup &s = setup(static_cast<int>(state.range(0)));
    Database &db = *s.db;
    const QHash<QString, QString> &m = s.model;
    QSqlQuery q = db.makeQuery();
    QString error;
    auto run = [&](const Statement &statement) {
        if (!db.run(q, statement, &error)) qFatal("bench store: %s", qPrintable(error));
        while (q.next()) { }
    };
    const QString slot[] = { QStringLiteral("7"), QStringLiteral("13"), QStringLiteral("14") };
    for (auto _ : state) {
        run(Statement("SELECT dbo.fnCekKlsNewRuang(?,?,?,?,?,?,?,?) AS ADA")
                .add(m.value("KODERUANG"))
                .add(slot[0])
                .add(slot[1])
                .add(slot[2])
                .add(s.thnAjar)
                .add(s.smtAjar)
                .add(m.value("KODEFAK"))
                .add(""));
        for (const QString &lecturer : { m.value("KODEDSN"), QString("") })
            run(Statement("SELECT dbo.fnCekKlsNewDosen(?,?,?,?,?,?,?,?) AS ADA")
                    .add(lecturer)
                    .add(slot[0])
                    .add(slot[1])
                    .add(slot[2])
                    .add(s.thnAjar)
                    .add(s.smtAjar)
                    .add(m.value("KODEFAK"))
                    .add(""));
        run(Statement("SELECT dbo.fnCekKlsNewRombel(?,?,?,?,?,?,?,?,?,?,?) AS ADA")
                .add(m.value("KODEPST"))
                .add(m.value("KODEPSTK"))
                .add(m.value("TAHUNMSK"))
                .add("BENCH")
                .add(slot[0])
                .add(slot[1])
                .add(slot[2])
                .add(s.thnAjar)
                .add(s.smtAjar)
                .add(m.value("KODEFAK"))
                .add(""));
        if (!db.run(q, nextClassNumberStatement(s.thnAjar, s.smtAjar), &error) || !q.next())
            qFatal("bench store: %s", qPrintable(error));
        const QString code = classCodeOf(s.thnAjar, s.smtAjar, q.value(0).toInt());
        q.finish();
        run(Statement(
            "INSERT INTO KELAS (KODEKLS, THNKUR, KODEFAK, NAMAKELAS, THNAJAR, SMTAJAR, TAHUNMSK, "
            "KODEPST, KODEPSTK, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, JAM1, JAM2, SEMUAFAK, "
            "SEMUAZOB, BUATUSER, BUATTGL) VALUES (?, ?, ?, 'BENCH', ?, ?, ?, ?, ?, ?, 2, ?, ?, ?, "
            "?, ?, "
            "0, 0, 'BENCH', GETDATE())")
                .add(code)
                .add(m.value("THNKUR"))
                .add(m.value("KODEFAK"))
                .add(s.thnAjar)
                .add(s.smtAjar)
                .add(m.value("TAHUNMSK"))
                .add(m.value("KODEPST"))
                .add(m.value("KODEPSTK"))
                .add(m.value("KODEMK"))
                .add(m.value("KODEDSN"))
                .add(m.value("KODERUANG"))
                .add(slot[0])
                .add(slot[1])
                .add(slot[2]));
        state.PauseTiming();
        s.removeStored(code);
        state.ResumeTiming();
    }
    s.removeStored();
}
BENCHMARK(BM_StoreNewClassBareStatements)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The same store written plainly, as the measure the editor's store is held
// to: one write transaction with six statements prepared once and reused,
// the four clash counts (room, lecturer in any slot, second lecturer, student
// group) on the clash indexes with the periods compared as numbers, the next
// class code and the insert.
static void BM_StoreNewClassPlain(benchmark::State &state)
{
    StoreSetup &s = setup(static_cast<int>(state.range(0)));
    Database &db = *s.db;
    const QHash<QString, QString> &m = s.model;
    const auto prepare = [&](const QString &sql) {
        QSqlQuery q = db.makeQuery();
        q.setForwardOnly(true);
        if (!q.prepare(sql)) qFatal("bench store plain: %s", qPrintable(q.lastError().text()));
        return q;
    };
    const QString overlap = QStringLiteral(" AND THNAJAR = ? AND SMTAJAR = ? AND KODEHR = ?"
                                           " AND CAST(JAM1 AS INTEGER) <= ? AND ? <= CAST(JAM2 AS "
                                           "INTEGER) AND KODEKLS <> ?");
    QSqlQuery room
        = prepare(QStringLiteral("SELECT COUNT(*) FROM KELAS WHERE KODERUANG = ?") + overlap);
    QSqlQuery lecturer = prepare(QStringLiteral("SELECT COUNT(*) FROM KELAS WHERE (KODEDSN = ? OR "
                                                "KODEDSN2 = ? OR KODEDSN3 = ? OR KODEDSN4 = ?)")
        + overlap);
    QSqlQuery group = prepare(QStringLiteral("SELECT COUNT(*) FROM KELAS WHERE KODEPST = ? AND "
                                             "TAHUNMSK = ? AND NAMAKELAS = ? AND KODEPSTK = ?")
        + overlap);
    QSqlQuery number = prepare(db.adapted(nextClassNumberStatement(s.thnAjar, s.smtAjar).text));
    QSqlQuery insert = prepare(QStringLiteral(
        "INSERT INTO KELAS (KODEKLS, THNKUR, KODEFAK, NAMAKELAS, THNAJAR, SMTAJAR, TAHUNMSK, "
        "KODEPST, KODEPSTK, KODEMK, JMLJAM, KODEDSN, KODERUANG, KODEHR, JAM1, JAM2, SEMUAFAK, "
        "SEMUAZOB, BUATUSER, BUATTGL) VALUES (?, ?, ?, 'BENCH', ?, ?, ?, ?, ?, ?, 2, ?, ?, ?, ?, "
        "?, 0, 0, 'BENCH', ?)"));
    QSqlQuery control = db.makeQuery();
    const auto count = [&](QSqlQuery &q, const QStringList &keys) {
        for (const QString &key : keys)
            q.addBindValue(key);
        // Term, day 7, stored periods reaching into 13-14, not the class itself.
        for (const QVariant &v : { QVariant(s.thnAjar), QVariant(s.smtAjar),
                 QVariant(QStringLiteral("7")), QVariant(14), QVariant(13), QVariant(QString("")) })
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            qFatal("bench store plain: %s", qPrintable(q.lastError().text()));
        const int found = q.value(0).toInt();
        q.finish();
        return found;
    };
    for (auto _ : state) {
        if (!control.exec(QStringLiteral("BEGIN IMMEDIATE"))) qFatal("bench store plain: begin");
        const QString dsn = m.value("KODEDSN");
        int clashes = count(room, { m.value("KODERUANG") });
        clashes += count(lecturer, { dsn, dsn, dsn, dsn });
        clashes += count(lecturer, { QString(""), QString(""), QString(""), QString("") });
        clashes += count(group,
            { m.value("KODEPST"), m.value("TAHUNMSK"), QStringLiteral("BENCH"),
                m.value("KODEPSTK") });
        if (clashes) qFatal("bench store plain: the slot is not free");
        number.addBindValue(s.thnAjar);
        number.addBindValue(s.smtAjar);
        if (!number.exec() || !number.next()) qFatal("bench store plain: class number");
        const QString code = classCodeOf(s.thnAjar, s.smtAjar, number.value(0).toInt());
        number.finish();
        for (const QVariant &v : { QVariant(code), QVariant(m.value("THNKUR")),
                 QVariant(m.value("KODEFAK")), QVariant(s.thnAjar), QVariant(s.smtAjar),
                 QVariant(m.value("TAHUNMSK")), QVariant(m.value("KODEPST")),
                 QVariant(m.value("KODEPSTK")), QVariant(m.value("KODEMK")),
                 QVariant(m.value("KODEDSN")), QVariant(m.value("KODERUANG")),
                 QVariant(QStringLiteral("7")), QVariant(QStringLiteral("13")),
                 QVariant(QStringLiteral("14")), QVariant(QDateTime::currentDateTime()) })
            insert.addBindValue(v);
        if (!insert.exec()) qFatal("bench store plain: %s", qPrintable(insert.lastError().text()));
        if (!control.exec(QStringLiteral("COMMIT"))) qFatal("bench store plain: commit");
        state.PauseTiming();
        s.removeStored(code);
        state.ResumeTiming();
    }
    s.removeStored();
}
BENCHMARK(BM_StoreNewClassPlain)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
