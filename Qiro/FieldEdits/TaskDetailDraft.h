#pragma once
// The unsaved edits of a task's detail view: field-line words typed but not
// saved (with the field words they were typed over) and a subtask title.

#include <QString>

#include <optional>

namespace qiro {

struct TaskDetailDraft {
    std::optional<QString> fields;      // field-line text typed but not saved
    std::optional<QString> fieldsBase;  // the task's field words when it was typed
    QString subtask;                    // the unsaved subtask title

    friend bool operator==(const TaskDetailDraft&, const TaskDetailDraft&) = default;
};

}  // namespace qiro
