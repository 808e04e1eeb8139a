#include "QiroCore/Persistence/Files/TodoistCSVPreview.h"

#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/Persistence/Files/CsvReader.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace qiro {

namespace {

// Enough to read in the import question; the rest is counted.
constexpr int kWarningLimit = 12;

const QString kDefaultProjectName = QStringLiteral("Todoist");

class Warnings {
public:
    void add(const QString& text) {
        if (m_list.size() < kWarningLimit)
            m_list.append(text);
        else
            ++m_more;
    }
    QStringList take() {
        if (m_more > 0)
            m_list.append(m_more == 1 ? QStringLiteral("…and 1 more.") : QStringLiteral("…and %1 more.").arg(m_more));
        return m_list;
    }

private:
    QStringList m_list;
    int m_more = 0;
};

struct CsvRow {
    const QStringList* fields;
    const QHash<QString, qsizetype>* columns;
    int line;

    QString operator[](const char* column) const {
        const qsizetype at = columns->value(QLatin1String(column), -1);
        return at >= 0 && at < fields->size() ? fields->at(at).trimmed() : QString();
    }
};

// The name without its "@label" words, and those labels in order.
std::pair<QString, QStringList> splitLabels(const QString& content) {
    static const QRegularExpression label(QStringLiteral("(?:^|(?<=\\s))@([^\\s@]+)"));
    QStringList labels;
    QRegularExpressionMatchIterator it = label.globalMatch(content);
    while (it.hasNext()) labels.append(it.next().captured(1));
    QString rest = content;
    rest.remove(label);
    return {rest.simplified(), labels};
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString durationNote(const QString& amount, const QString& unit) {
    const QString u = unit.toLower();
    const qint64 count = amount.toLongLong();
    if (u == QLatin1String("minute") || u == QLatin1String("minutes"))
        return QStringLiteral("Duration: ") + amount + u' ' + plural::form(count, u"minute", u"minutes");
    if (u == QLatin1String("day") || u == QLatin1String("days"))
        return QStringLiteral("Duration: ") + amount + u' ' + plural::form(count, u"day", u"days");
    return QStringLiteral("Duration: ") + amount + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

}  // namespace

TodoistCSVPreview TodoistCSVPreview::parse(const QByteArray& bytes, const QString& name, Instant now,
                                           const CivilCalendar& calendar) {
    return parse(bytes, name, now, calendar, {});
}

TodoistCSVPreview TodoistCSVPreview::parse(const QByteArray& bytes, const QString& name, Instant now,
                                           const CivilCalendar& calendar,
                                           const std::function<void(qsizetype bytesRead)>& onRecord) {
    TodoistCSVPreview preview;
    Snapshot& doc = preview.snapshot;
    Warnings warnings;
    const DateParser parser(calendar);

    const QString projectName = name.trimmed().isEmpty() ? kDefaultProjectName : name.trimmed();
    const Project project(QUuid::createUuid(), projectName, ProjectColor::slate, 0, false, false);
    doc.projects.append(project);

    QHash<QString, qsizetype> columns;
    bool headerRead = false;
    std::optional<QUuid> section;
    QList<QUuid> chain;  // chain[d] is the latest task at depth d + 1
    std::optional<QUuid> lastTask;
    QHash<QUuid, double> nextOrder;  // per parent task, section or project
    QSet<QString> knownLabels;

    // Records are taken one at a time as they are read: a large file is never
    // held as records and tasks at once.
    readCsv(bytes, [&](CsvRecord&& record, qsizetype bytesRead) {
        if (onRecord) onRecord(bytesRead);
        if (!headerRead) {
            headerRead = true;
            for (qsizetype i = 0; i < record.fields.size(); ++i) {
                const QString header = record.fields.at(i).trimmed().toUpper();
                if (!columns.contains(header)) columns.insert(header, i);
            }
            if (!columns.contains(QStringLiteral("TYPE")) || !columns.contains(QStringLiteral("CONTENT")))
                throw CsvError(
                    QStringLiteral("This file isn't a Todoist project CSV: it has no TYPE and CONTENT columns."),
                    QStringLiteral("header: ") + record.fields.join(QLatin1Char(',')));
            return;
        }
        const CsvRow row{&record.fields, &columns, record.line};
        const QString type = row["TYPE"].toLower();
        const QString content = row["CONTENT"];
        const QString where = QStringLiteral("Line %1").arg(row.line);

        if (type == QLatin1String("section")) {
            if (content.isEmpty()) {
                warnings.add(where + QStringLiteral(": a section without a name was skipped."));
                return;
            }
            ProjectSection s(QUuid::createUuid(), project.id, content, doc.sections.size(), false);
            doc.sections.append(s);
            section = s.id;
            chain.clear();
            lastTask.reset();
            return;
        }
        if (type == QLatin1String("note")) {
            if (content.isEmpty()) return;
            if (!lastTask) {
                warnings.add(where + QStringLiteral(": a note without a task above it was skipped."));
                return;
            }
            Instant at = now;
            if (const std::optional<ParsedDate> posted = parser.parseISO8601(row["DATE"])) at = posted->date;
            const QString author = row["AUTHOR"];
            doc.comments.append(Comment(QUuid::createUuid(), *lastTask, content, Comment::Author::user, at, {}, {}, {},
                                        {}, author.isEmpty() ? std::nullopt : std::optional<QString>(author)));
            return;
        }
        if (type != QLatin1String("task")) {
            if (!type.isEmpty() || !content.isEmpty())
                warnings.add(where + QStringLiteral(": a row of type “") + row["TYPE"] +
                             QStringLiteral("” was skipped."));
            return;
        }

        auto [title, labels] = splitLabels(content);
        if (title.isEmpty()) {
            warnings.add(where + QStringLiteral(": a task without a name was skipped."));
            return;
        }

        int depth = 1;
        const QString indent = row["INDENT"];
        if (!indent.isEmpty()) {
            const std::optional<int> value = wholeNumber(indent);
            if (value && *value >= 1) {
                depth = *value;
            } else {
                warnings.add(where + QStringLiteral(": the indent “") + indent +
                             QStringLiteral("” isn't a level, so the task was put at the top level."));
            }
        }
        if (depth > chain.size() + 1) {
            warnings.add(where + QStringLiteral(": “") + title +
                         QStringLiteral("” is indented deeper than the task above it, so it was attached to the "
                                        "nearest task above."));
            depth = static_cast<int>(chain.size()) + 1;
        }
        chain.resize(depth - 1);
        const std::optional<QUuid> parent = chain.isEmpty() ? std::nullopt : std::optional<QUuid>(chain.last());

        Priority priority = Priority::p4;
        if (const std::optional<int> p = wholeNumber(row["PRIORITY"]))
            priority = priorityFromRaw(*p).value_or(Priority::p4);

        QStringList notes;
        if (const QString description = row["DESCRIPTION"]; !description.isEmpty()) notes.append(description);
        if (const QString responsible = row["RESPONSIBLE"]; !responsible.isEmpty())
            notes.append(QStringLiteral("Responsible: ") + responsible);
        if (const QString duration = row["DURATION"]; !duration.isEmpty())
            notes.append(durationNote(duration, row["DURATION_UNIT"]));

        std::optional<Due> due;
        if (const QString words = row["DATE"]; !words.isEmpty()) {
            std::optional<ParsedDate> parsed = parser.parse(words, now);
            const QString zone = row["TIMEZONE"];
            if (parsed && parsed->hasTime && !zone.isEmpty() && zone != calendar.timeZoneId() &&
                CivilCalendar::isValidTimeZone(zone)) {
                // A time of day is a moment in the zone the task was written in.
                if (std::optional<ParsedDate> inZone =
                        DateParser(CivilCalendar(zone, calendar.firstWeekday())).parse(words, now))
                    parsed->date = inZone->date;
            }
            if (parsed) {
                due = Due(parsed->date, parsed->hasTime, words, parsed->isRecurring);
            } else {
                notes.append(QStringLiteral("Date: ") + words);
                warnings.add(where + QStringLiteral(": Kiv couldn't read the date “") + words +
                             QStringLiteral("”, so it was kept in the task's notes."));
            }
        }

        const QUuid orderKey = parent ? *parent : section ? *section : project.id;
        const double order = nextOrder.value(orderKey, 1);
        nextOrder.insert(orderKey, order + 1);

        TaskItem task(QUuid::createUuid(), title, notes.join(QStringLiteral("\n\n")), priority, project.id, parent,
                      labels, due, now, order, 0);
        if (section) task.setSectionID(section);
        for (const QString& label : labels) {
            if (!knownLabels.contains(label)) {
                knownLabels.insert(label);
                doc.labels.append(label);
            }
        }
        doc.tasks.append(task);
        chain.append(task.id());
        lastTask = task.id();
    });
    if (!headerRead) throw CsvError(QStringLiteral("This CSV file is empty."));
    preview.warnings = warnings.take();
    return preview;
}

}  // namespace qiro
