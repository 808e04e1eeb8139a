#include "support/Printers.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Snapshot.h"

namespace qiro {

void PrintTo(const TaskItem& task, std::ostream* out) {
    *out << writeJson(task.toJson());
}
void PrintTo(const Project& project, std::ostream* out) {
    *out << writeJson(project.toJson());
}
void PrintTo(const ProjectSection& section, std::ostream* out) {
    *out << writeJson(section.toJson());
}
void PrintTo(const Comment& comment, std::ostream* out) {
    *out << writeJson(comment.toJson());
}
void PrintTo(const Reminder& reminder, std::ostream* out) {
    *out << writeJson(reminder.toJson());
}
void PrintTo(const CompletionRecord& record, std::ostream* out) {
    *out << writeJson(record.toJson());
}

void PrintTo(const Snapshot& snapshot, std::ostream* out) {
    const Json document = snapshot.toJson();
    *out << "Snapshot {";
    for (auto field = document.begin(); field != document.end(); ++field) {
        *out << "\n  " << field.key() << ": ";
        if (!field->is_array() || field->empty()) {
            *out << writeJson(*field);
            continue;
        }
        *out << '[';
        for (const Json& record : *field)
            *out << "\n    " << writeJson(record);
        *out << "\n  ]";
    }
    *out << "\n}";
}

}  // namespace qiro
