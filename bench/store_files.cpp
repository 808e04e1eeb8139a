// The store's files: export, import as copies, and the JSON store document.
//
// Benchmarks (stores of realistic tasks made from a fixed seed: titles, notes
// on a fifth, labels on a quarter, dues on a third, a seventh completed, some
// subtasks and extras, spread over a few projects with sections, comments and
// completions):
//   BM_Export/N           what an export does on the writer queue: encode the
//                         store document and write it atomically (synced)
//   BM_ReadChosenFile/N   reading a chosen export: parse, check, decode
//   BM_ImportCopies/N     turning a read document into copies (validation,
//                         fresh ids, remapping)
//   BM_ImportIntoStore/N  what the owner waits for after confirming an import
//                         into a store of N tasks on disk (Store::importCopies
//                         of a document read when the file was chosen, as
//                         BM_ReadChosenFile measures): copies, merge, safety
//                         backup of the store, and the save of N new tasks
//                         into its SQLite file (synced); counters give the
//                         SQLite file's size after it, per part: the record
//                         rows, the event log, the sync outbox and the rest
//                         (order keys, tombstones, schema), in KiB of pages
//   BM_WriteStoreJson/N   writing store.json (JSON mode's save): encode with the
//                         task table built in parallel, atomic synced write
//   BM_ReadStoreJson/N    reading store.json as the migration does: read the
//                         file, decode with project-tree repair
//   BM_EncodeTaskTable/N  the task column table alone (18 columns in parallel)
//   BM_DecodeTaskTable/N  the task column table alone (row chunks in parallel)
// Targets at 10,000 tasks: export under 300 ms, import under 0.3 s.
// Every benchmark runs in a process of its own (AloneMain.h).

#include "AloneMain.h"

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Persistence/Table.h"
#include "QiroCore/Store/Store.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

using namespace qiro;

const CivilCalendar& calendar() {
    static const CivilCalendar c(QStringLiteral("Europe/Berlin"), 2);
    return c;
}

Snapshot makeStore(int count) {
    std::mt19937 random(1234);
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 0; p < 12; ++p)
        s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p + 1,
                                  false, p % 4 == 0));
    for (int p = 1; p < s.projects.size(); ++p)
        s.sections.append(ProjectSection(QUuid::createUuid(), s.projects[p].id, QStringLiteral("Next"), 0, false));
    s.labels = {QStringLiteral("errand"), QStringLiteral("call"), QStringLiteral("deep_work")};
    const Instant base{760000000.0};
    for (int i = 0; i < count; ++i) {
        const qsizetype p = static_cast<qsizetype>(random() % s.projects.size());
        std::optional<Due> due;
        if (random() % 3 == 0)
            due = Due(calendar().startOfDay(base.adding(86400.0 * (random() % 90))), false, QStringLiteral("friday"),
                      random() % 10 == 0);
        std::optional<QUuid> parent;
        if (i > 0 && random() % 6 == 0 && s.tasks.last().projectID() == s.projects[p].id) parent = s.tasks.last().id();
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1: follow up on the quarterly numbers").arg(i),
                   i % 5 == 0 ? QStringLiteral("Notes for task %1, with a second sentence.").arg(i) : QString(),
                   static_cast<Priority>(1 + random() % 4), s.projects[p].id, parent,
                   random() % 4 == 0 ? QStringList{s.labels[static_cast<qsizetype>(random() % 3)]} : QStringList{}, due,
                   base.adding(i * 37.25), i, 0);
        if (p > 0 && random() % 3 == 0) t.setSectionID(s.sections[p - 1].id);
        if (i % 7 == 0) t.setCompletedAt(base.adding(i * 40.0));
        if (i % 50 == 0) t.setUnread(true);
        s.tasks.append(t);
        if (i % 10 == 0)
            s.comments.append(Comment(QUuid::createUuid(), t.id(), QStringLiteral("A comment"), Comment::Author::user,
                                      base.adding(i)));
        if (i % 7 == 0)
            s.completions.append(
                CompletionRecord{QUuid::createUuid(), t.id(), t.content(), t.projectID(), base.adding(i * 40.0)});
    }
    return s;
}

const Snapshot& store(int count) {
    static std::map<int, Snapshot> made;
    auto it = made.find(count);
    if (it == made.end()) it = made.emplace(count, makeStore(count)).first;
    return it->second;
}

void BM_Export(benchmark::State& state) {
    const Snapshot& s = store(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Kiv Export.json"));
    for (auto _ : state) StoreStorage::writeAtomically(StoreFormat::encode(s), target);
    state.counters["bytes"] = static_cast<double>(QFile(target).size());
}
BENCHMARK(BM_Export)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadChosenFile(benchmark::State& state) {
    const QByteArray bytes = StoreFormat::encode(store(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(DataPortability::read(bytes));
}
BENCHMARK(BM_ReadChosenFile)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ImportCopies(benchmark::State& state) {
    const Snapshot& s = store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(DataPortability::importCopies(s));
}
BENCHMARK(BM_ImportCopies)->Arg(10000)->Unit(benchmark::kMillisecond);

// The file's pages by what they hold (SQLite's dbstat table), in KiB.
void filePartsKiB(const QString& sqlitePath, benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(sqlitePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    const char* const sql =
        "SELECT coalesce(m.tbl_name, d.name), sum(d.pgsize) FROM dbstat d LEFT JOIN sqlite_schema m ON m.name = d.name"
        " GROUP BY 1";
    sqlite3_stmt* stmt = nullptr;
    double rows = 0, events = 0, outbox = 0, rest = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const double kib = static_cast<double>(sqlite3_column_int64(stmt, 1)) / 1024.0;
            const bool record = std::any_of(tables::recordTables().begin(), tables::recordTables().end(),
                                            [&](const Table* t) { return t->name == table; });
            (record ? rows : table == "event" ? events : table == "sync_outbox" ? outbox : rest) += kib;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    state.counters["rows_KiB"] = rows;
    state.counters["events_KiB"] = events;
    state.counters["outbox_KiB"] = outbox;
    state.counters["rest_KiB"] = rest;
}

void BM_ImportIntoStore(benchmark::State& state) {
    const Snapshot& s = store(static_cast<int>(state.range(0)));
    const QByteArray bytes = StoreFormat::encode(s);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("store.json"));
        StoreStorage::writeAtomically(bytes, file);
        auto target = std::make_unique<Store>(file, calendar(), std::make_shared<FileStoreOpener>());
        const Snapshot chosen = DataPortability::read(bytes);
        state.ResumeTiming();
        target->importCopies(chosen);
        state.PauseTiming();
        target.reset();
        Store::writerSync([] {});
        filePartsKiB(StorePersistence::sqliteURL(file), state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportIntoStore)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteStoreJson(benchmark::State& state) {
    const Snapshot& s = store(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.json"));
    for (auto _ : state) StoreStorage::writeAtomically(StoreFormat::encode(s), file);
    state.counters["bytes"] = static_cast<double>(QFile(file).size());
}
BENCHMARK(BM_WriteStoreJson)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadStoreJson(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.json"));
    StoreStorage::writeAtomically(StoreFormat::encode(store(static_cast<int>(state.range(0)))), file);
    const StoreStorage storage = StoreStorage::standard();
    for (auto _ : state) benchmark::DoNotOptimize(StoreFormat::decode(storage.read(file), true));
}
BENCHMARK(BM_ReadStoreJson)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EncodeTaskTable(benchmark::State& state) {
    const Snapshot& s = store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(StoreFormat::encodeTasks(s.tasks, s.projects));
}
BENCHMARK(BM_EncodeTaskTable)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DecodeTaskTable(benchmark::State& state) {
    const Snapshot& s = store(static_cast<int>(state.range(0)));
    const Json table = parseJson(StoreFormat::encodeTasks(s.tasks, s.projects));
    for (auto _ : state) benchmark::DoNotOptimize(StoreFormat::decodeTasks(table, s.projects));
}
BENCHMARK(BM_DecodeTaskTable)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_ALONE_BENCHMARK_MAIN(true)
