#pragma once
// The commands of one task's menu and the places it can be moved to, worked
// out afresh each time the menu opens from the task actions and the store.
// The QML menu draws the entries and sends a chosen entry's `action` back to
// TaskActions::runTaskMenuAction. Main thread only.

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

namespace qiro {

class Store;
class TaskActions;

struct TaskMenuEntry {
    enum class Kind { item, divider, submenu };
    Kind kind = Kind::item;
    QString label;
    QString action;        // e.g. "open", "schedule:tomorrow", "priority:2", "move:<project>:<section>"
    bool enabled = true;
    bool destructive = false;
    bool opensDialog = false;
    int priority = 0;      // 1-4: drawn in that priority's colour
    QList<TaskMenuEntry> children;

    QVariantMap toVariant() const;
};

// One line of the move choices: a project or one of its unarchived sections.
struct TaskMoveChoice {
    QString name;
    QUuid projectID;
    std::optional<QUuid> sectionID;
    int level = 0;               // project depth capped at 4; a section one more
    std::optional<QString> color;  // a project's colour name; none for a section
    bool current = false;

    QVariantMap toVariant() const;
};

QList<TaskMenuEntry> taskMenuEntries(const TaskActions& actions, const QUuid& taskID);
QList<TaskMoveChoice> taskMoveChoices(const Store& store, const QUuid& taskID);

}  // namespace qiro
