#pragma once
// Verbs for the store-file tests: a temporary folder inside the isolated test
// area, raw file access, a pinned calendar and clock, and snapshots that set
// every field the store keeps.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Store/Snapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qiro::filestest {

inline const QString kZone = QStringLiteral("Europe/Berlin");

CivilCalendar calendar(const QString& zone = kZone);
// A wall time in the pinned zone.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, const QString& zone = kZone);
// 2025-03-14 09:00 in the pinned zone.
Instant pinnedNow();
std::shared_ptr<FixedClock> fixedClock(Instant now = pinnedNow());

// A fresh folder inside the isolated test area, removed at the end of the test.
class Folder {
public:
    Folder();
    // Waits for the writer queue first: it may still be closing a database of
    // this folder, and the folder must not go while files appear in it.
    ~Folder();
    QString path(const QString& name) const;
    QString root() const { return m_dir.path(); }
    // Names of the entries, sorted, hidden ones included.
    QStringList entries(const QString& subfolder = {}) const;
    // Those of the entries whose name starts with `prefix`.
    QStringList entriesStartingWith(const QString& prefix) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
bool exists(const QString& path);

// A store with an Inbox, two nested projects (one with a brief and a layout),
// sections, tasks that set every field (a direct run included), comments with
// every optional, reminders of both kinds, completions, labels, day blocks,
// changed reminder settings, reset-subtasks off and About me. Untimed dates are
// starts of days in calendar().
Snapshot fullSnapshot();
// `count` plain tasks (with a few fields set) spread over three projects.
Snapshot largeSnapshot(int count, unsigned seed = 7);

}  // namespace qiro::filestest
