// The station search of the camera, preview and checkout stations: what one
// keystroke costs its rules with a season of 50,000 registrations of earlier days
// indexed, for terms that match many, few or none of them (a term that matches
// nothing reads the whole season).

#include "models/registration_search.h"
#include "stations/station_search_model.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

using namespace vorn;

QList<Registration> season(int count)
{
    QList<Registration> all;
    all.reserve(count);
    for (int i = 0; i < count; ++i) {
        Registration r;
        r.id = i + 1;
        r.firstName = QStringLiteral("Ada");
        r.lastName = QStringLiteral("Berg %1").arg(i);
        r.code = QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0'));
        r.email = QStringLiteral("guest%1@example.org").arg(i);
        r.phone = QStringLiteral("555%1").arg(i, 7, 10, QLatin1Char('0'));
        r.createdAt = QStringLiteral("2026-12-01T10:00:00");
        all.append(r);
    }
    return all;
}

void BM_SearchKeystrokeWith50000(benchmark::State& state)
{
    static const char* const terms[] = {"zzz", "berg 4999", "k0", "ad", "guest49999@"};
    RegistrationSearchIndex index;
    index.index(season(50000));
    SearchFacts facts;
    facts.today = QStringLiteral("2026-12-16");
    facts.allTime = &index;
    qsizetype n = 0;
    for (auto _ : state) {
        facts.query = QString::fromLatin1(terms[n++ % std::size(terms)]);
        benchmark::DoNotOptimize(searchResults(facts));
    }
}
BENCHMARK(BM_SearchKeystrokeWith50000)->Unit(benchmark::kMillisecond);

// Indexing the season, which the station does on a worker each time it is loaded.
void BM_IndexSeasonOf50000(benchmark::State& state)
{
    const QList<Registration> all = season(50000);
    for (auto _ : state) {
        RegistrationSearchIndex index;
        index.index(all);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_IndexSeasonOf50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
