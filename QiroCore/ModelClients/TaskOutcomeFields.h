#pragma once
// The owner's fields of a task that both task outcome requests (OpenRouter and
// the local model) send to the model.

#include <QString>

#include <optional>

namespace qiro {

struct TaskOutcomeFields {
    QString title;
    QString notes;
    QString about;     // what the owner says about themselves
    QString brief;     // the project's brief
    QString comments;  // the task's comments as one text
    std::optional<QString> answer;  // the owner's answer to the assistant's question
};

}  // namespace qiro
