#pragma once
// The values the chips line shows: of a stored task (the field line at rest)
// or of a typed line (the capture palette and the quick-add preview).
// Main thread: reads the store.

#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace qiro {

class Store;

struct FieldRestValues {
    struct ProjectChip {
        QString name;
        std::optional<ProjectColor> color;  // none: a typed project the store does not know
        friend bool operator==(const ProjectChip&, const ProjectChip&) = default;
    };

    std::optional<Due> due;
    bool overdue = false;
    std::optional<Instant> start;
    Priority priority = Priority::p4;
    QStringList labels;
    std::optional<QString> reminder;
    std::optional<std::int64_t> duration;
    std::optional<ProjectChip> project;
    std::optional<QString> section;

    // Nothing to show but a project: no date, p4, no labels, reminder or duration.
    bool showsNothing() const;

    static FieldRestValues fromParse(const QuickAddResult& result, const Store& store,
                                     const std::optional<QUuid>& defaultProject);
    static FieldRestValues fromTask(const TaskItem& task, const Store& store);

    // The section's name; none when no section has the id.
    static std::optional<QString> sectionName(const QUuid& sectionID, const Store& store);
    // The first active project of that name, ignoring case.
    static std::optional<Project> projectNamed(const QString& name, const Store& store);

    friend bool operator==(const FieldRestValues&, const FieldRestValues&) = default;
};

}  // namespace qiro
