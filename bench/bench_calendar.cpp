#include "bench/BenchDatabase.h"
#include "db/Database.h"
#include "export/IcsWriter.h"
#include "schedule/CalendarSelection.h"
#include "schedule/DataModule.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The calendar export of the programme with the most classes in the current
// term of the full demo institution (bench/BenchDatabase): term dates,
// holidays and classes read, events built, the file written.

using namespace kidora;

namespace {

struct Calendar
{
    Calendar()
    {
        db = bench::openFullDatabase(QStringLiteral("benchCalendar"));
        const bench::BenchTerm term = bench::currentTerm(*db);
        termText = term.thnAjar + QLatin1Char('-') + term.smtAjar;
        dm = std::make_unique<TdmData>(*db);
        QSqlQuery query = db->makeQuery();
        QString error;
        if (!db->run(query,
                Statement("SELECT KODEPST, COUNT(*) AS JML FROM KELAS WHERE THNAJAR = :ThnAjar "
                          "AND SMTAJAR = :SmtAjar GROUP BY KODEPST ORDER BY COUNT(*) DESC")
                    .bind(QStringLiteral("ThnAjar"), term.thnAjar)
                    .bind(QStringLiteral("SmtAjar"), term.smtAjar),
                &error)
            || !query.next())
            qFatal("bench calendar: no programme with classes: %s", qPrintable(error));
        choice.scope = CalendarScope::Programme;
        choice.code = query.value(0).toString();
        // The biggest programmes together, up to several hundred classes.
        int classes = 0;
        do {
            CalendarChoice programme = choice;
            programme.code = query.value(0).toString();
            largest.append(programme);
            classes += query.value(1).toInt();
        } while (classes < 600 && query.next());
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    QString termText;
    CalendarChoice choice; // the programme with the most classes
    QVector<CalendarChoice> largest; // the biggest programmes, 600 classes or more
    QTemporaryDir dir;
};

Calendar &calendar()
{
    static Calendar instance;
    return instance;
}

} // namespace

// The whole export as the action and kidora-ics run it.
static void BM_CalendarWholeProgramme(benchmark::State &state)
{
    Calendar &c = calendar();
    const QString path = c.dir.filePath(QStringLiteral("programme.ics"));
    CalendarSummary summary;
    qint64 bytes = 0;
    for (auto _ : state) {
        CalendarDocument doc;
        if (!calendarexport::loadCalendar(
                *c.dm, c.choice, c.termText, QStringLiteral("Asia/Jakarta"), &doc, &summary)
            || !IcsWriter::writeFile(doc, path))
            state.SkipWithError("export failed");
        bytes = QFileInfo(path).size();
    }
    state.counters["classes"] = summary.events;
    state.counters["kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_CalendarWholeProgramme)->Unit(benchmark::kMillisecond);

// Of that: only building the text with libical from the events.
static void BM_CalendarWriteTextOnly(benchmark::State &state)
{
    Calendar &c = calendar();
    CalendarDocument doc;
    calendarexport::loadCalendar(
        *c.dm, c.choice, c.termText, QStringLiteral("Asia/Jakarta"), &doc, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(IcsWriter::toIcs(doc));
    state.counters["classes"] = doc.events.size();
}
BENCHMARK(BM_CalendarWriteTextOnly)->Unit(benchmark::kMillisecond);

// Several hundred classes in one file: the biggest programmes' classes read
// one programme after the other and written together.
static void BM_CalendarSeveralHundredClasses(benchmark::State &state)
{
    Calendar &c = calendar();
    const QString path = c.dir.filePath(QStringLiteral("programmes.ics"));
    int events = 0;
    for (auto _ : state) {
        CalendarDocument all;
        for (const CalendarChoice &programme : c.largest) {
            CalendarDocument doc;
            if (!calendarexport::loadCalendar(
                    *c.dm, programme, c.termText, QStringLiteral("Asia/Jakarta"), &doc, nullptr))
                state.SkipWithError("export failed");
            all.timeZone = doc.timeZone;
            all.events += doc.events;
        }
        if (!IcsWriter::writeFile(all, path)) state.SkipWithError("write failed");
        events = all.events.size();
    }
    state.counters["classes"] = events;
    state.counters["programmes"] = c.largest.size();
}
BENCHMARK(BM_CalendarSeveralHundredClasses)->Unit(benchmark::kMillisecond);
