// A task's fields as one line of words, and the two ways an edited line comes
// back: the field line (field words only) and the title line (a typed title
// whose field words are merged into the task).
//
// Every field is applied through its own store operation, in a fixed order
// (project and section, due, start, priority, labels, reminders, duration), so
// a later field sees the earlier ones written. Fields that cannot be applied
// (a due whose blocks find no room, a start that cannot be placed, a duration
// without a free span) are reported by token kind; the title line keeps the
// words of exactly those fields, so no typed word is lost and no applied field
// word stays in the title.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

using Kind = QuickAddToken::Kind;

void addKind(Store::TokenKinds& kinds, Kind kind) {
    if (!kinds.contains(kind))
        kinds.append(kind);
}

bool containsIgnoringCase(const QStringList& list, const QString& text) {
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const QString& s) { return s.compare(text, Qt::CaseInsensitive) == 0; });
}

}  // namespace

Store::FieldContext Store::fieldContext(const std::optional<QUuid>& projectID) const {
    requireMainThread();
    FieldContext context;
    QHash<QUuid, QString> lowerNames;
    for (const Project& p : m_snapshot.projects)
        lowerNames.insert(p.id, p.name.toLower());
    for (const ProjectSection& s : m_snapshot.sections) {
        if (s.isArchived())
            continue;
        const auto name = lowerNames.constFind(s.projectID);
        if (name != lowerNames.cend())
            context.sections[*name].append(s.name);
    }
    std::optional<Project> current = projectID ? project(*projectID) : std::nullopt;
    context.project = current ? current->name : inbox().name;
    for (const Project& p : activeProjects())
        context.projects.append(p.name);
    return context;
}

std::optional<FieldWords::Fields> Store::fieldWords(const QUuid& id) const {
    const std::optional<TaskItem> t = task(id);
    if (!t)
        return std::nullopt;
    FieldWords::Fields fields;
    fields.due = t->due();
    if (t->startDate())
        fields.startDate = startOfDay(*t->startDate());
    fields.priority = t->priority();
    fields.labels = t->labels();
    for (const Reminder& r : upcomingReminders(id)) {
        if (!r.isSnooze.value_or(false))
            fields.reminders.append(r.kind);
    }
    fields.duration = duration(id);
    return fields;
}

QString Store::fieldLine(const QUuid& id) const {
    const std::optional<FieldWords::Fields> fields = fieldWords(id);
    if (!fields)
        return {};
    return FieldWords::text(*fields, quickAddParser().dateParser, now());
}

QuickAddResult Store::parseFieldLine(const QString& text, const FieldContext& context,
                                     const QList<TextRange>& literal) const {
    return quickAddParser().parse(text, context.projects, now(), context.sections, context.project,
                                  QuickAddMode::fields, literal, false);
}

QuickAddResult Store::parseTaskLine(const QString& text, const std::optional<QUuid>& projectID,
                                    const QList<TextRange>& literal) const {
    const FieldContext context = fieldContext(projectID);
    return quickAddParser().parse(text, context.projects, now(), context.sections, context.project,
                                  QuickAddMode::task, literal, false);
}

QuickAddParser::SectionTable Store::quickAddSections(const QString& text) const {
    if (!text.contains(QLatin1Char('/')))
        return {};  // no section can have been typed: skip the pass over sections
    return fieldContext().sections;
}

Store::TokenKinds Store::applyFieldEdit(const QUuid& id, const QuickAddResult& before, const QuickAddResult& after) {
    requireMainThread();
    TokenKinds failed;
    const std::optional<TaskItem> t = task(id);
    if (!t)
        return failed;
    const DateParser& dates = quickAddParser().dateParser;
    const FieldWords::Fields oldFields(before, dates);
    const FieldWords::Fields newFields(after, dates);

    if (after.projectName != before.projectName || after.sectionName != before.sectionName) {
        QUuid targetProject = t->projectID();
        if (after.projectName) {
            for (const Project& p : activeProjects()) {
                if (p.name.compare(*after.projectName, Qt::CaseInsensitive) == 0) {
                    targetProject = p.id;
                    break;
                }
            }
        }
        std::optional<QUuid> targetSection;
        if (after.sectionName) {
            for (const ProjectSection& s : sections(targetProject, false)) {
                if (s.name.compare(*after.sectionName, Qt::CaseInsensitive) == 0) {
                    targetSection = s.id;
                    break;
                }
            }
        }
        // `update` carries the subtree into a new project and lifts a subtask
        // whose parent stays behind, so no tree spans two projects.
        if (after.sectionName || targetProject != t->projectID()) {
            update(id, [&](TaskItem& x) {
                x.setProjectID(targetProject);
                x.setSectionID(targetSection);
            });
        }
    }
    if (oldFields.due != newFields.due) {
        if (!applyDue(id, newFields.due ? newFields.due->string : QString()))
            addKind(failed, Kind::date);
    }
    if (oldFields.startDate != newFields.startDate) {
        if (!newFields.startDate)
            clearStartDate(id);
        else if (!applyStartDate(id, *newFields.startDate))
            addKind(failed, Kind::start);
    }
    if (oldFields.priority != newFields.priority)
        update(id, [&](TaskItem& x) { x.setPriority(newFields.priority); });
    if (oldFields.labels != newFields.labels)
        update(id, [&](TaskItem& x) { x.setLabels(newFields.labels); });
    if (oldFields.reminders != newFields.reminders || after.explicitNoReminder)
        applyReminders(id, oldFields.reminders, newFields.reminders, after.explicitNoReminder);
    if (oldFields.duration != newFields.duration) {
        if (!setDuration(id, newFields.duration))
            addKind(failed, Kind::duration);
    }
    return failed;
}

void Store::editTitle(const QUuid& id, const QString& text, const QList<TextRange>& shownRanges) {
    requireMainThread();
    const std::optional<TaskItem> t = task(id);
    if (!t)
        return;
    const QUuid projectBefore = t->projectID();
    const QuickAddResult typed = parseTaskLine(text, projectBefore, shownRanges);
    if (typed.content.trimmed().isEmpty())
        return;  // field words only: nothing changes, fields included

    const QuickAddResult current = parseFieldLine(fieldLine(id), fieldContext(projectBefore));
    QuickAddResult merged = current;
    if (typed.due || typed.explicitNoDate) {
        merged.due = typed.due;
        merged.explicitNoDate = typed.explicitNoDate;
    }
    if (typed.priority)
        merged.priority = typed.priority;
    for (const QString& label : typed.labels) {
        if (!containsIgnoringCase(merged.labels, label))
            merged.labels.append(label);  // a title edit only adds labels
    }
    for (const Reminder::Kind& kind : typed.reminders) {
        if (!merged.reminders.contains(kind))
            merged.reminders.append(kind);
    }
    merged.explicitNoReminder = typed.explicitNoReminder;
    if (typed.startDate)
        merged.startDate = typed.startDate;
    if (typed.duration)
        merged.duration = typed.duration;
    if (typed.projectName) {
        const QList<Project> active = activeProjects();
        const bool known = std::any_of(active.cbegin(), active.cend(), [&](const Project& p) {
            return p.name.compare(*typed.projectName, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            addProject(*typed.projectName, ProjectColor::slate);
        merged.projectName = typed.projectName;
    }
    if (typed.sectionName)
        merged.sectionName = typed.sectionName;

    const TokenKinds failed = applyFieldEdit(id, current, merged);

    // The words of fields that were not applied stay in the title; every other
    // field word has been applied and leaves it.
    QList<TextRange> keep = shownRanges;
    for (const QuickAddToken& token : typed.tokens) {
        if (failed.contains(token.kind))
            keep.append(token.range);
    }
    const QString title =
        keep.size() == shownRanges.size() ? typed.content : parseTaskLine(text, projectBefore, keep).content;
    update(id, [&](TaskItem& x) { x.setContent(title); });
}

}  // namespace qiro
