#include "TaskFields.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qiro::e2e {

namespace {

const QDate kDayZero(2001, 1, 1);
constexpr qint64 kUnixAt2001 = 978307200;

QString sortedList(QStringList items) {
    std::sort(items.begin(), items.end());
    return items.join(QStringLiteral(", "));
}

}  // namespace

QDate dayFromNumber(qint64 dayNumber) {
    return kDayZero.addDays(dayNumber);
}

QDateTime momentFromSeconds(double secondsSince2001) {
    return QDateTime::fromMSecsSinceEpoch(qint64((secondsSince2001 + kUnixAt2001) * 1000.0)).toLocalTime();
}

QString TaskFields::text() const {
    QStringList parts;
    parts << (section.isEmpty() ? project : project + QStringLiteral(" / ") + section);
    if (!notes.isEmpty())
        parts << QStringLiteral("notes \"%1\"").arg(notes);
    parts << QStringLiteral("p%1").arg(priority);
    parts << (labels.isEmpty() ? QStringLiteral("no labels") : QStringLiteral("labels ") + sortedList(labels));
    if (!dueDay)
        parts << QStringLiteral("no date");
    else
        parts << QStringLiteral("due ") + dueDay->toString(Qt::ISODate)
                     + (dueTime ? u' ' + dueTime->toString(QStringLiteral("HH:mm")) : QString());
    if (!repeats.isEmpty())
        parts << QStringLiteral("repeats ") + repeats;
    if (!blocks.isEmpty())
        parts << QStringLiteral("block ") + sortedList(blocks);
    QStringList reminders;
    for (const int minutes : minutesBefore)
        reminders << QStringLiteral("%1 min before").arg(minutes);
    for (const QDateTime& at : remindAt)
        reminders << QStringLiteral("at ") + at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!reminders.isEmpty())
        parts << QStringLiteral("reminders ") + sortedList(reminders);
    return parts.join(QStringLiteral(" · "));
}

QString TaskFields::block(QDate day, QTime start, QTime end) {
    return day.toString(Qt::ISODate) + u' ' + start.toString(QStringLiteral("HH:mm")) + u'-'
           + end.toString(QStringLiteral("HH:mm"));
}

std::optional<TaskFields> TaskFields::stored(const StoreFile& file, const QString& title, const QString& project) {
    const QList<QVariantList> tasks = file.table(
        QStringLiteral("SELECT p.name, s.name, t.priority, t.labels, t.due_at, t.due_day, t.due_string, "
                       "t.due_recurring, t.id, t.description FROM task t JOIN project p ON p.id = t.project_id "
                       "LEFT JOIN section s ON s.id = t.section_id WHERE t.content = ? "
                       "AND p.name = coalesce(nullif(?, ''), p.name)"),
        {title, project});
    if (tasks.isEmpty())
        return std::nullopt;
    const QVariantList& row = tasks.constFirst();
    TaskFields fields;
    fields.project = row[0].toString();
    fields.section = row[1].toString();
    fields.notes = row[9].toString();
    fields.priority = row[2].toInt();
    for (const QJsonValue& label : QJsonDocument::fromJson(row[3].toString().toUtf8()).array())
        fields.labels << label.toString();
    if (!row[4].isNull()) {
        const QDateTime due = momentFromSeconds(row[4].toDouble());
        fields.dueDay = due.date();
        fields.dueTime = QTime(due.time().hour(), due.time().minute());
    } else if (!row[5].isNull()) {
        fields.dueDay = dayFromNumber(row[5].toLongLong());
    }
    if (row[7].toInt() != 0)
        fields.repeats = row[6].toString();
    const QByteArray id = row[8].toByteArray();
    for (const QVariantList& block :
         file.table(QStringLiteral("SELECT day, start_min, end_min FROM day_block WHERE task_id = ?"), {id}))
        fields.blocks << TaskFields::block(dayFromNumber(block[0].toLongLong()),
                                           QTime(0, 0).addSecs(block[1].toInt() * 60),
                                           QTime(0, 0).addSecs(block[2].toInt() * 60));
    for (const QVariantList& reminder :
         file.table(QStringLiteral("SELECT minutes_before, fire_at FROM reminder WHERE task_id = ?"), {id})) {
        if (!reminder[0].isNull())
            fields.minutesBefore << reminder[0].toInt();
        else
            fields.remindAt << momentFromSeconds(reminder[1].toDouble());
    }
    return fields;
}

}  // namespace qiro::e2e
