#include "db/Dialect.h"

#include <benchmark/benchmark.h>

// Statement adaptation runs before every statement on the embedded back end
// (the connection caches it, but a cold statement pays this once).
static void BM_AdaptStatement(benchmark::State &state)
{
    const QString text = QStringLiteral(
        "SELECT TOP 10 KELAS.*, ZOB_FJP.JENJANG, ZOB_FJP.KODEPST1+' - '+ZOB_FJP.NAMAPST AS X "
        "FROM KELAS INNER JOIN LATIHAN.dbo.ZOB_FJP ON KELAS.KODEPST = ZOB_FJP.KODEPST "
        "WHERE CAST(KELAS.JAM1 AS SMALLINT) > 2 ORDER BY KELAS.KODEPST, KELAS.NAMAKELAS");
    for (auto _ : state)
        benchmark::DoNotOptimize(kidora::adaptStatement(text, kidora::Backend::Sqlite));
}
BENCHMARK(BM_AdaptStatement);
