#pragma once
// Shared verbs of the persistence tests: a temporary store folder, raw file
// access, queries against a store file, and deterministic sample snapshots.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Persistence/SQLite.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Store/Snapshot.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

namespace qiro::testing {

// Pinned "now" of every test: 2025-03-10T12:00:00Z.
inline constexpr double kNow = 763300800.0;

QUuid idFor(int n);  // a fixed, readable id per number

class StoreFolder {
public:
    StoreFolder();
    QString path(const QString& name) const;
    QString storePath() const { return path(QStringLiteral("store.sqlite")); }

private:
    QTemporaryDir m_dir;
};

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
int permissionBits(const QString& path);  // -1 when missing

// Queries against an open connection: the first column of the first row, or
// none; and a count.
std::optional<std::int64_t> queryInt(SQLite& sql, const std::string& query);
std::optional<QString> queryText(SQLite& sql, const std::string& query);
std::int64_t countRows(SQLite& sql, const std::string& table);

std::shared_ptr<FixedClock> fixedClock();
std::shared_ptr<StoreDatabase> openStore(const QString& path, std::shared_ptr<const Clock> clock = fixedClock());

// A store with `tasks` tasks spread over a few projects and sections, with dues
// of both kinds, start dates, labels, nested records, comments, reminders,
// completions, day blocks and settings. The same seed gives the same snapshot.
Snapshot sampleSnapshot(int tasks, int seed = 1);
// A task of the sample kind with a given number.
TaskItem sampleTask(int n, const QUuid& project, const CivilCalendar& calendar);

CivilCalendar berlin();
CivilCalendar utc();

}  // namespace qiro::testing
