// Date parser benchmarks. Each parser is pinned to Europe/Berlin and "now" to
// Wednesday 12 March 2025 15:00; the regular-expression cache is warmed by one
// pass over the corpus before timing.
//
//   BM_ParseCorpus       DateParser::parse over a corpus of 236 phrases
//                        (absolute, relative, times, ISO-8601, recurring,
//                        Spanish, and words that are no date), one phrase per
//                        iteration, round robin.
//   BM_ParseByKind/<k>   the same, restricted to one kind of phrase.
//   BM_NextOccurrence    DateParser::nextOccurrence for recurring phrases
//                        completed one day after their due date: normalise,
//                        parse the recurrence again, and step to the next date.
//   BM_OccurrenceAfter   DateParser::occurrenceAfter on recurrences parsed
//                        beforehand: the date arithmetic alone.
//   BM_CatchUpTenYears   nextOccurrence of daily, weekday and weekly rules due
//                        ten years before their completion.
//
// After the Google Benchmark run, the program times every corpus phrase on its
// own (median of 31 batches of 200 parses) and prints the median time per
// phrase and the parses per second it implies, overall and per kind.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Parsing/DateParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace qiro;

namespace {

struct Phrase {
    const char* kind;
    const char* text;
};

// clang-format off
const Phrase kCorpus[] = {
    // Absolute calendar dates.
    {"absolute", "jan 5"}, {"absolute", "march 12"}, {"absolute", "march 11"}, {"absolute", "the 5th of april"},
    {"absolute", "on april 5th"}, {"absolute", "jan 5, 2020"}, {"absolute", "2026 jan 5"}, {"absolute", "2026 5 jan"},
    {"absolute", "2026/1/5"}, {"absolute", "2026-1-5"}, {"absolute", "3/4"}, {"absolute", "13/4"}, {"absolute", "25/12"},
    {"absolute", "3/4/25"}, {"absolute", "3/4/2025"}, {"absolute", "2/29"}, {"absolute", "sept 9"}, {"absolute", "jan 5 2026"},
    {"absolute", "December 24"}, {"absolute", "dec 31"}, {"absolute", "Feb 14th"}, {"absolute", "14th feb"},
    {"absolute", "july 4"}, {"absolute", "on the 1st of june"}, {"absolute", "oct 31st"}, {"absolute", "nov. 11"},
    {"absolute", "12/25/2025"}, {"absolute", "1/1"}, {"absolute", "6/30"}, {"absolute", "31/10"}, {"absolute", "aug 15 2025"},
    {"absolute", "2027 mar 1"}, {"absolute", "may 20"}, {"absolute", "june 1st"}, {"absolute", "the 3rd of march"},
    {"absolute", "march"}, {"absolute", "in april"}, {"absolute", "september"}, {"absolute", "the 5th"}, {"absolute", "the 31st"},
    // Relative days.
    {"relative", "today"}, {"relative", "tomorrow"}, {"relative", "Tomorrow"}, {"relative", "tom"}, {"relative", "tmrw"},
    {"relative", "yesterday"}, {"relative", "next week"}, {"relative", "next month"}, {"relative", "end of month"},
    {"relative", "next year"}, {"relative", "weekend"}, {"relative", "this weekend"}, {"relative", "next weekend"},
    {"relative", "weekday"}, {"relative", "next weekday"}, {"relative", "friday"}, {"relative", "on friday"},
    {"relative", "fridays"}, {"relative", "monday"}, {"relative", "this thursday"}, {"relative", "next friday"},
    {"relative", "next wednesday"}, {"relative", "first monday"}, {"relative", "last friday"},
    {"relative", "2nd tuesday of june"}, {"relative", "last day of february"}, {"relative", "last day of the month"},
    {"relative", "last workday of the month"}, {"relative", "2nd workday"}, {"relative", "in 3 days"}, {"relative", "+1w"},
    {"relative", "-1d"}, {"relative", "in 2 weeks"}, {"relative", "in a week"}, {"relative", "in three days"},
    {"relative", "in 6 months"}, {"relative", "in 1 year"}, {"relative", "3 days before friday"},
    {"relative", "1 week after the 5th"}, {"relative", "2 days after tomorrow"}, {"relative", "in ten days"},
    {"relative", "sat"}, {"relative", "sun"}, {"relative", "tue"}, {"relative", "third friday"}, {"relative", "last monday of may"},
    // Times, alone or with a day.
    {"time", "5pm"}, {"time", "9am"}, {"time", "noon"}, {"time", "midnight"}, {"time", "tonight"}, {"time", "at 7"},
    {"time", "14:30"}, {"time", "friday 5pm"}, {"time", "tomorrow at 5:30pm"}, {"time", "friday @ 9.15am"},
    {"time", "tomorrow evening"}, {"time", "tomorrow morning"}, {"time", "in the morning"}, {"time", "tonight 9pm"},
    {"time", "tonight at 9"}, {"time", "monday 9am"}, {"time", "next friday 9am"}, {"time", "in 2 hours"},
    {"time", "in 30 min"}, {"time", "in 45 minutes"}, {"time", "in 2 hours at 5pm"}, {"time", "jan 5 at 10am"},
    {"time", "3/4 9:30am"}, {"time", "today 6pm"}, {"time", "tomorrow noon"}, {"time", "sunday 6pm"},
    {"time", "next week 10am"}, {"time", "the 5th at 8pm"}, {"time", "friday at 14:00"}, {"time", "at 9:45pm"},
    {"time", "tomorrow 8"}, {"time", "thursday night"}, {"time", "saturday afternoon"}, {"time", "12pm"}, {"time", "12am"},
    {"time", "7:15am"}, {"time", "dec 24 at 6pm"}, {"time", "in 90 min"}, {"time", "2025-03-04 09:30"}, {"time", "at noon friday"},
    // ISO-8601.
    {"iso", "2025-03-04"}, {"iso", "2025-03-04T09:30"}, {"iso", "2025-03-04T09:30Z"}, {"iso", "2025-03-04t09:30z"},
    {"iso", "2025-03-04T09:30:15.250Z"}, {"iso", "2025-03-04T09:30+01:00"}, {"iso", "2025-03-04T09:30-05:30"},
    {"iso", "2026-01-01"}, {"iso", "2025-12-31T23:59:59Z"}, {"iso", "2025-06-15T12:00:00+02:00"}, {"iso", "2025-02-30"},
    {"iso", "2025-13-01"}, {"iso", "2025-03-30T02:30"}, {"iso", "2024-02-29"}, {"iso", "2030-07-04T08:00"},
    {"iso", "2025-10-26T02:30"}, {"iso", "2025-04-01T00:00:00.000Z"}, {"iso", "2025-05-05T05:05"}, {"iso", "2025-03-04."},
    {"iso", "1999-12-31"},
    // Recurring.
    {"recurring", "every day"}, {"recurring", "every monday at 9am"}, {"recurring", "every other week on tue and thu"},
    {"recurring", "every! 3 days"}, {"recurring", "15th of every month"}, {"recurring", "every day for 2 weeks"},
    {"recurring", "every weekday starting mon until dec 31"}, {"recurring", "every 9am"}, {"recurring", "every 15 min"},
    {"recurring", "every 2 hours"}, {"recurring", "daily"}, {"recurring", "weekly"}, {"recurring", "monthly"},
    {"recurring", "yearly"}, {"recurring", "every weekday"}, {"recurring", "every 3 workdays"}, {"recurring", "every 2nd workday"},
    {"recurring", "every last workday"}, {"recurring", "every last weekday of march"}, {"recurring", "every 2 weeks on mon,thu"},
    {"recurring", "every first monday"}, {"recurring", "every last fri in dec"}, {"recurring", "every tuesday 2nd"},
    {"recurring", "every last day"}, {"recurring", "every last day of feb"}, {"recurring", "every mondays in june"},
    {"recurring", "every jan 15th"}, {"recurring", "every 15th of january"}, {"recurring", "every 1/15"},
    {"recurring", "every month on the 31st"}, {"recurring", "every 31st of the month"}, {"recurring", "every other day"},
    {"recurring", "every 90 minutes"}, {"recurring", "every 1st and 15th"}, {"recurring", "every mon, 15th"},
    {"recurring", "every mon and wed"}, {"recurring", "every monday starting tomorrow until fri"},
    {"recurring", "every day starting mon and ending fri"}, {"recurring", "every monday at 9am for 2 weeks"},
    {"recurring", "every feb 29"}, {"recurring", "every 5th friday"}, {"recurring", "each monday"}, {"recurring", "after 2 weeks"},
    {"recurring", "every year"}, {"recurring", "every 3 months"}, {"recurring", "every friday 5pm"},
    {"recurring", "every sunday evening"}, {"recurring", "every month"}, {"recurring", "hourly"}, {"recurring", "every week"},
    // Spanish, folded into English.
    {"spanish", "mañana"}, {"spanish", "Mañana"}, {"spanish", "pasado mañana"}, {"spanish", "hoy"}, {"spanish", "ayer"},
    {"spanish", "lunes"}, {"spanish", "martes"}, {"spanish", "miércoles"}, {"spanish", "jueves"}, {"spanish", "viernes"},
    {"spanish", "sábado"}, {"spanish", "domingo"}, {"spanish", "la próxima semana"}, {"spanish", "mañana por la mañana"},
    {"spanish", "hoy por la tarde"}, {"spanish", "viernes por la noche"}, {"spanish", "mañana 5pm"}, {"spanish", "lunes 9am"},
    {"spanish", "every lunes"}, {"spanish", "sábado at noon"},
    // Words that are no date (the quick-add parser offers many such windows).
    {"none", "buy milk"}, {"none", "call dad"}, {"none", "no date"}, {"none", "No due date."}, {"none", "everyday"},
    {"none", "this afternoon"}, {"none", "5"}, {"none", "p1"}, {"none", "#home"}, {"none", "@errand"},
    {"none", "remind me"}, {"none", "next workday"}, {"none", "feb 30"}, {"none", "tomorrow every day"}, {"none", "every"},
    {"none", "meeting notes"}, {"none", "q3 report"}, {"none", "read chapter 4"}, {"none", "pay rent"}, {"none", "2 days after blah"},
};
// clang-format on

constexpr size_t kCorpusSize = std::size(kCorpus);
static_assert(kCorpusSize >= 200, "the corpus must hold at least 200 phrases");

struct Fixture {
    CivilCalendar calendar{QStringLiteral("Europe/Berlin"), 2};
    DateParser parser{calendar};
    Instant now = calendar.instant(CivilDate{2025, 3, 12}, 15, 0);
    std::vector<QString> texts;
    std::vector<std::string> kinds;

    Fixture() {
        for (const Phrase& p : kCorpus) {
            texts.push_back(QString::fromUtf8(p.text));
            kinds.emplace_back(p.kind);
        }
        for (const QString& t : texts) parser.parse(t, now);  // warm the regex cache
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ParseCorpus(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.parser.parse(f.texts[i], f.now));
        if (++i == f.texts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseCorpus);

void BM_ParseByKind(benchmark::State& state, const char* kind) {
    Fixture& f = fixture();
    std::vector<QString> texts;
    for (size_t i = 0; i < f.texts.size(); ++i) {
        if (f.kinds[i] == kind) texts.push_back(f.texts[i]);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.parser.parse(texts[i], f.now));
        if (++i == texts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ParseByKind, absolute, "absolute");
BENCHMARK_CAPTURE(BM_ParseByKind, relative, "relative");
BENCHMARK_CAPTURE(BM_ParseByKind, time, "time");
BENCHMARK_CAPTURE(BM_ParseByKind, iso, "iso");
BENCHMARK_CAPTURE(BM_ParseByKind, recurring, "recurring");
BENCHMARK_CAPTURE(BM_ParseByKind, spanish, "spanish");
BENCHMARK_CAPTURE(BM_ParseByKind, none, "none");

struct RecurringCase {
    QString phrase;
    Instant due;
    Instant completed;
    Recurrence recurrence;
};

std::vector<RecurringCase> recurringCases(int yearsLate) {
    Fixture& f = fixture();
    std::vector<RecurringCase> out;
    for (size_t i = 0; i < f.texts.size(); ++i) {
        if (f.kinds[i] != "recurring") continue;
        const auto first = f.parser.parse(f.texts[i], f.now);
        const auto recurrence = f.parser.parseRecurrence(DateParser::normalize(f.texts[i]), f.now);
        if (!first || !recurrence) continue;
        const Instant completed = first->date.adding(86400.0 + yearsLate * 365.0 * 86400.0);
        out.push_back({f.texts[i], first->date, completed, *recurrence});
    }
    return out;
}

void BM_NextOccurrence(benchmark::State& state) {
    Fixture& f = fixture();
    const std::vector<RecurringCase> cases = recurringCases(0);
    size_t i = 0;
    for (auto _ : state) {
        const RecurringCase& c = cases[i];
        benchmark::DoNotOptimize(f.parser.nextOccurrence(c.phrase, c.due, c.completed));
        if (++i == cases.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextOccurrence);

void BM_OccurrenceAfter(benchmark::State& state) {
    Fixture& f = fixture();
    const std::vector<RecurringCase> cases = recurringCases(0);
    size_t i = 0;
    for (auto _ : state) {
        const RecurringCase& c = cases[i];
        benchmark::DoNotOptimize(f.parser.occurrenceAfter(c.recurrence, c.due));
        if (++i == cases.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OccurrenceAfter);

void BM_CatchUpTenYears(benchmark::State& state) {
    Fixture& f = fixture();
    const QString phrases[] = {QStringLiteral("every day"), QStringLiteral("every weekday"), QStringLiteral("every monday")};
    const Instant due = f.calendar.instant(CivilDate{2015, 3, 9}, 0, 0);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.parser.nextOccurrence(phrases[i], due, f.now));
        if (++i == std::size(phrases)) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatchUpTenYears);

// Median over phrases of each phrase's own time per parse (warm cache).
void printMedians() {
    Fixture& f = fixture();
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 200;
    constexpr int kBatches = 31;
    std::map<std::string, std::vector<double>> byKind;
    std::vector<double> all;
    for (size_t i = 0; i < f.texts.size(); ++i) {
        std::vector<double> batches;
        for (int b = 0; b < kBatches; ++b) {
            const auto start = Clock::now();
            for (int k = 0; k < kBatch; ++k) benchmark::DoNotOptimize(f.parser.parse(f.texts[i], f.now));
            batches.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBatch);
        }
        std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
        const double perParse = batches[kBatches / 2];
        all.push_back(perParse);
        byKind[f.kinds[i]].push_back(perParse);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("\nPer-phrase medians over %zu phrases (warm cache):\n", all.size());
    std::printf("  %-10s %8s %12s %8s\n", "kind", "phrases", "median us", "max us");
    for (const auto& [kind, values] : byKind) {
        std::printf("  %-10s %8zu %12.3f %8.2f\n", kind.c_str(), values.size(), median(values),
                    *std::max_element(values.begin(), values.end()));
    }
    const double m = median(all);
    std::printf("  %-10s %8zu %12.3f %8.2f\n", "all", all.size(), m, *std::max_element(all.begin(), all.end()));
    std::printf("  median %.3f us per parse = %.0f parses/s\n", m, 1e6 / m);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printMedians();
    return 0;
}
