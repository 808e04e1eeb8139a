// Quick-add parser benchmarks. The parser runs on every keystroke of the task
// inputs, so what matters is the time of one parse of a realistic line.
//
//   per-line report (printed first): each line of a corpus of 240 realistic
//       task lines (fixed seed) is parsed 101 times; the report gives the
//       median over lines of each line's median time, the 90th and 99th
//       percentile, the slowest line's median and the slowest single call.
//   BM_QuickAddCorpus      one parse of every corpus line (items = lines).
//   BM_QuickAddKeystrokes  every prefix of 24 corpus lines, as typed one
//                          character at a time (items = keystrokes).
//   BM_FieldLineRoundTrip  a task's fields written as words and parsed back
//                          in fields mode (items = field lines).
//   BM_QuickAddLongLine    one 10,000-character line of mixed words.
//
// Time zone Europe/Berlin, now pinned to Wednesday 12 March 2025 15:00.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/QuickAdd/FieldWords.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace qiro;

struct World {
    CivilCalendar calendar{QStringLiteral("Europe/Berlin"), 2};
    Instant now = calendar.instant(CivilDate{2025, 3, 12}, 15, 0);
    QuickAddParser parser{DateParser(calendar)};
    QStringList projects{QStringLiteral("Inbox"),   QStringLiteral("Home"),     QStringLiteral("Work"),
                         QStringLiteral("Errands"), QStringLiteral("Side Project"), QStringLiteral("Garden"),
                         QStringLiteral("Health"),  QStringLiteral("Reading List")};
    QuickAddParser::SectionTable sections{
        {QStringLiteral("home"), {QStringLiteral("Calls"), QStringLiteral("Repairs"), QStringLiteral("Bills")}},
        {QStringLiteral("work"), {QStringLiteral("Backlog"), QStringLiteral("This week")}},
        {QStringLiteral("inbox"), {QStringLiteral("Later")}},
    };

    QuickAddResult parse(const QString& line, QuickAddMode mode = QuickAddMode::task) const {
        return parser.parse(line, projects, now, sections, QStringLiteral("Inbox"), mode, {}, false);
    }
};

World& world() {
    static World w;
    return w;
}

// Lines as people type them: a title, often a date, sometimes fields.
QStringList corpus() {
    static const char* const titles[] = {
        "Call Dad", "Buy milk", "Pay rent", "Email Sara about the offsite", "Renew passport",
        "Book dentist appointment", "Water the plants", "Prepare slides for Monday review", "Pick up dry cleaning",
        "Fix the leaking tap", "Read chapter 4", "Submit expense report", "Plan weekend trip", "Call the bank",
        "Review pull request", "Order birthday gift for mom", "Clean the garage", "Write blog post draft",
        "Cancel gym membership", "Schedule car service", "Team sync", "Send invoice to client", "Take out trash",
        "Update résumé", "Meet Jun for coffee", "Gym", "Stand-up notes", "Back up laptop", "Sign the lease",
        "Return library books", "Refill prescription 💊", "Check flight times ✈️", "Lunch with Ana",
        "Draft Q2 goals", "Mow the lawn", "Call plumber", "Pay electricity bill", "Practice piano",
        "Buy 2 bags of soil", "Ask about March schedule",
    };
    static const char* const dates[] = {
        "", "", "", "today", "tomorrow", "tonight", "tomorrow 9am", "friday", "fri 3pm", "next monday",
        "next week", "in 3 days", "in 2 hours", "mar 20", "march 25 at 10:30am", "on the 15th", "sunday 6pm",
        "every monday", "every day at 8am", "every other week on tue and thu", "daily", "every weekday 9am",
        "end of month", "this weekend", "in a week", "tmrw 7pm", "2025-04-01", "apr 3", "monday morning",
        "every 2 weeks",
    };
    static const char* const extras[] = {
        "p1", "p2", "p3", "#Home", "#Work", "#Side Project", "#garden", "/Calls", "/Backlog", "@errand", "@phone",
        "@waiting", "remind 1h before", "remind 30m before", "!15m before", "remind at time", "remind tomorrow 9am",
        "for 90 min", "for 30 min", "45m", "1h30", "starts mon", "no reminder",
    };
    std::mt19937 rng(42);
    auto pick = [&](auto& table) { return QString::fromUtf8(table[rng() % std::size(table)]); };
    std::set<QString> seen;
    QStringList lines{
        QStringLiteral("Call Dad sunday 6pm p2 #Home /Calls @errand remind 1h before for 90 min"),
        QStringLiteral("Buy milk"),
        QStringLiteral("Submit taxes by apr 15 p1 #Home /Bills @finance remind 2 days before"),
        QStringLiteral("Water plants every other day starting tomorrow"),
        QStringLiteral("Standup every weekday at 9:30am #Work for 15 min"),
    };
    for (const QString& l : lines) seen.insert(l);
    while (lines.size() < 240) {
        QStringList parts{pick(titles)};
        const QString date = pick(dates);
        if (!date.isEmpty()) parts.insert(rng() % 2 ? 1 : 0, date);
        for (unsigned n = rng() % 4; n > 0; --n) parts.append(pick(extras));
        const QString line = parts.join(u' ');
        if (seen.insert(line).second) lines.append(line);
    }
    return lines;
}

const QStringList& theCorpus() {
    static const QStringList lines = corpus();
    return lines;
}

void warmUp() {
    for (const QString& line : theCorpus()) benchmark::DoNotOptimize(world().parse(line));
}

void reportPerLine() {
    using Clock = std::chrono::steady_clock;
    constexpr int kRuns = 101;
    warmUp();
    std::vector<double> medians;
    double slowestCall = 0;
    QString slowestLine;
    double slowestMedian = 0;
    for (const QString& line : theCorpus()) {
        std::vector<double> times;
        times.reserve(kRuns);
        for (int i = 0; i < kRuns; ++i) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(world().parse(line));
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        const double median = times[kRuns / 2];
        medians.push_back(median);
        slowestCall = std::max(slowestCall, times.back());
        if (median > slowestMedian) {
            slowestMedian = median;
            slowestLine = line;
        }
    }
    std::sort(medians.begin(), medians.end());
    auto percentile = [&](double p) { return medians[static_cast<size_t>(p * (medians.size() - 1))]; };
    std::printf("quick-add per-line report over %zu lines (%d runs each), microseconds per parse:\n",
                medians.size(), kRuns);
    std::printf("  median %.1f   p90 %.1f   p99 %.1f   slowest line (median) %.1f   slowest single call %.1f\n",
                percentile(0.5), percentile(0.9), percentile(0.99), slowestMedian, slowestCall);
    std::printf("  slowest line: %s\n\n", slowestLine.toStdString().c_str());
}

void BM_QuickAddCorpus(benchmark::State& state) {
    warmUp();
    const QStringList& lines = theCorpus();
    for (auto _ : state)
        for (const QString& line : lines) benchmark::DoNotOptimize(world().parse(line));
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_QuickAddCorpus)->Unit(benchmark::kMillisecond);

void BM_QuickAddKeystrokes(benchmark::State& state) {
    warmUp();
    const QStringList lines = theCorpus().mid(0, 24);
    qsizetype keystrokes = 0;
    for (const QString& line : lines) keystrokes += line.size();
    for (auto _ : state)
        for (const QString& line : lines)
            for (qsizetype n = 1; n <= line.size(); ++n) benchmark::DoNotOptimize(world().parse(line.left(n)));
    state.SetItemsProcessed(state.iterations() * keystrokes);
}
BENCHMARK(BM_QuickAddKeystrokes)->Unit(benchmark::kMillisecond);

void BM_FieldLineRoundTrip(benchmark::State& state) {
    warmUp();
    World& w = world();
    std::vector<FieldWords::Fields> sets;
    for (int i = 0; i < 50; ++i) {
        FieldWords::Fields f;
        const Instant due = w.calendar.instant(CivilDate{2025, 3, 12 + i % 15}, 8 + i % 10, (i * 7) % 60);
        f.due = Due(due, i % 3 != 0, QString(), false);
        f.priority = *priorityFromRaw(1 + i % 4);
        if (i % 2) f.labels = {QStringLiteral("errand"), QStringLiteral("phone")};
        if (i % 4 == 1) f.reminders = {Reminder::Kind::relative(30 * (1 + i % 5))};
        if (i % 5 == 2) f.duration = 15 * (1 + i % 8);
        sets.push_back(f);
    }
    for (auto _ : state)
        for (const auto& f : sets) {
            const QString line = FieldWords::text(f, w.parser.dateParser, w.now);
            benchmark::DoNotOptimize(w.parse(line, QuickAddMode::fields));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sets.size()));
}
BENCHMARK(BM_FieldLineRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_QuickAddLongLine(benchmark::State& state) {
    warmUp();
    QString line;
    for (qsizetype i = 0; line.size() < 10000; ++i) line += theCorpus()[i % theCorpus().size()] + u' ';
    line.truncate(10000);
    for (auto _ : state) benchmark::DoNotOptimize(world().parse(line));
}
BENCHMARK(BM_QuickAddLongLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    reportPerLine();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
