#pragma once
// A task as the store file holds it, in the words a person would check it
// by: where it is filed, its notes, priority and labels, its due (a day, or a day
// and a time, in the run's own time zone), the words it repeats by, its block
// on a day plan and its reminders. A journey builds the fields it expects and
// compares both as text, so a mismatch reads like the two descriptions.

#include "StoreFile.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace qiro::e2e {

struct TaskFields {
    QString project = QStringLiteral("Inbox");
    QString section;          // empty: none
    QString notes;            // the description
    int priority = 4;         // 1 is the highest
    QStringList labels;       // in any order
    std::optional<QDate> dueDay;
    std::optional<QTime> dueTime;  // with a due day only
    QString repeats;          // the due's words when it repeats; empty: once
    QStringList blocks;       // "2025-05-09 15:00-16:00", by `block`
    QList<int> minutesBefore;  // relative reminders, in any order
    QList<QDateTime> remindAt;  // reminders at a moment

    // "Work / Planning · notes "Ask Sam" · p1 · labels home · due 2025-05-09 15:00 · repeats
    // every monday · block 2025-05-09 15:00-16:00 · reminders 30 min before".
    QString text() const;

    static QString block(QDate day, QTime start, QTime end);

    // The task of that title in the file (in that project, when one is
    // named); none when there is none. Throws StoreFile::Unreadable.
    static std::optional<TaskFields> stored(const StoreFile& file, const QString& title,
                                            const QString& project = {});
};

// The day numbers and moments the store writes: days since 2001-01-01 in the
// local zone, seconds since 2001-01-01 00:00 UTC.
QDate dayFromNumber(qint64 dayNumber);
QDateTime momentFromSeconds(double secondsSince2001);

}  // namespace qiro::e2e
