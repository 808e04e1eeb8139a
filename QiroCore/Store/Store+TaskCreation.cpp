// Typed task lines and plain task values enter the store here. Quick add reads
// a line with the quick-add parser and decides what the store does with each
// field it found; addTask and insertTask store tasks without parsing.

#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

constexpr int kMaxDateWords = 10;

// Spaces and tabs only: a title may keep its line breaks.
QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

}  // namespace

const QuickAddParser& Store::quickAddParser() const {
    requireMainThread();
    // A fresh calendar sets up its ICU state on first use, which costs more than
    // a whole parse; keep one parser per zone.
    const CivilCalendar& current = m_quickAddParser ? m_quickAddParser->dateParser.calendar() : m_calendar;
    if (!m_quickAddParser || current.timeZoneId() != m_calendar.timeZoneId() ||
        current.firstWeekday() != m_calendar.firstWeekday()) {
        m_quickAddParser.emplace(DateParser(m_calendar));
        m_quickAddParser->maxDateWords = kMaxDateWords;
    }
    return *m_quickAddParser;
}

Instant Store::startOfDay(Instant moment) const {
    requireMainThread();
    return m_calendar.startOfDay(moment);
}

QUuid Store::projectNamed(const QString& name) {
    requireMainThread();
    for (const Project& p : activeProjects()) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.id;
    }
    return addProject(name, ProjectColor::slate).id;
}

std::optional<TaskItem> Store::quickAdd(const QString& text, const std::optional<QUuid>& projectID,
                                        const std::optional<QUuid>& parentID, const std::optional<Due>& defaultDue,
                                        const QList<TextRange>& literalRanges, bool keepsDateWords) {
    requireMainThread();
    // A parent or project that does not exist would leave a dangling reference
    // (and make every later undo refuse): such ids are ignored.
    std::optional<TaskItem> parent = parentID ? task(*parentID) : std::nullopt;
    QUuid defaultProject = inbox().id;
    if (parent)
        defaultProject = parent->projectID();
    else if (projectID && project(*projectID))
        defaultProject = *projectID;

    const QuickAddParser::SectionTable sectionTable = quickAddSections(text);
    std::optional<QString> currentProject;
    if (!sectionTable.isEmpty()) {
        if (const std::optional<Project> p = project(defaultProject))
            currentProject = p->name;
    }
    QStringList projectNames;
    for (const Project& p : activeProjects())
        projectNames.append(p.name);

    QuickAddResult parsed = quickAddParser().parse(text, projectNames, now(), sectionTable, currentProject,
                                                   QuickAddMode::task, literalRanges, keepsDateWords);
    if (trimBlanks(parsed.content).isEmpty())
        return std::nullopt;
    if (parsed.due && parsed.due->isRecurring)
        parsed.due->string = rewriteRecurrenceEnd(parsed.due->string);

    QUuid taskProject = defaultProject;
    if (parsed.projectName) {
        taskProject = projectNamed(*parsed.projectName);
        // A subtask lives in its parent's project: a line naming another project
        // files the task there at the top level instead of splitting the tree.
        if (parent && parent->projectID() != taskProject)
            parent.reset();
    }
    const QStringList labels = registerLabels(parsed.labels);
    std::optional<Due> due;
    if (!parsed.explicitNoDate)
        due = parsed.due ? parsed.due : defaultDue;

    TaskItem created(QUuid::createUuid(), parsed.content, QString(), parsed.priority.value_or(Priority::p4),
                     taskProject, parent ? std::optional<QUuid>(parent->id()) : std::nullopt, labels, due, now(),
                     m_index.maxChildOrder + 1, m_index.maxDayOrder + 1);

    if (parent) {
        // A subtask shows in its parent's section: sibling groups (indent,
        // outdent) and board columns rely on the subtree sharing it.
        created.setSectionID(parent->sectionID());
    } else if (parsed.sectionName) {
        for (const ProjectSection& s : sections(taskProject, false)) {
            if (s.name.compare(*parsed.sectionName, Qt::CaseInsensitive) == 0) {
                created.setSectionID(s.id);
                break;
            }
        }
    }

    if (parsed.startDate) {
        const Instant start = startOfDay(*parsed.startDate);
        if (!(due && start <= startOfDay(due->date)))
            created.setDue(Due(start, false, dayWords(start), false));  // the due never lies before the start
        created.setStartDate(start);
    }

    appendTask(created);

    const QUuid id = created.id();
    QList<Reminder::Kind> kinds;
    for (const Reminder::Kind& kind : parsed.reminders) {
        if (kinds.contains(kind))
            continue;  // the same reminder named twice is stored once
        kinds.append(kind);
        change([&](Snapshot& s) { s.reminders.append(Reminder(QUuid::createUuid(), id, kind)); });
    }
    if (parsed.explicitNoReminder)
        change([&](Snapshot& s) { s.reminderSettings.excludedTaskIDs.insert(id); });
    scheduleSave();

    if (parsed.duration)
        setDuration(id, parsed.duration);
    if (std::optional<TaskItem> stored = task(id))
        return stored;
    return created;
}

TaskItem Store::addTask(const QString& content, const QUuid& projectID, const std::optional<Due>& due,
                        Priority priority, const QStringList& labels) {
    requireMainThread();
    const TaskItem created(QUuid::createUuid(), content, QString(), priority, projectID, std::nullopt,
                           registerLabels(labels), due, now(), m_index.maxChildOrder + 1, m_index.maxDayOrder + 1);
    appendTask(created);
    scheduleSave();
    return created;
}

bool Store::insertTask(const TaskItem& value) {
    requireMainThread();
    if (task(value.id()) || !project(value.projectID()))
        return false;
    if (value.parentID()) {
        const std::optional<TaskItem> parent = task(*value.parentID());
        if (!parent || parent->projectID() != value.projectID())
            return false;  // no dangling parent, no tree across projects
    }
    TaskItem inserted = value;
    const QStringList labels = registerLabels(value.labels());
    if (labels != value.labels())
        inserted.setLabels(labels);
    appendTask(inserted);
    scheduleSave();
    return true;
}

}  // namespace qiro
