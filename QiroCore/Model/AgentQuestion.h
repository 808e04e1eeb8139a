#pragma once
// A question the assistant asks the owner about a task. While `answer` is absent
// the task needs its owner; an empty answer is an answer.
// JSON: {"prompt": s, "options": [s], "allowFreeText": bool, "answer"?: s}.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qiro {

class Hasher;

struct AgentQuestion {
    QString prompt;
    QStringList options;
    bool allowFreeText = false;
    std::optional<QString> answer;

    AgentQuestion() = default;
    AgentQuestion(QString prompt, QStringList options, bool allowFreeText, std::optional<QString> answer)
        : prompt(std::move(prompt)), options(std::move(options)), allowFreeText(allowFreeText), answer(std::move(answer)) {}

    Json toJson() const;
    static AgentQuestion fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const AgentQuestion& a, const AgentQuestion& b);
};

}  // namespace qiro
