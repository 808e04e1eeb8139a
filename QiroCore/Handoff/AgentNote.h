#pragma once
// One task comment sent with a new hand-off: {"author": "owner" | "qiro", "text": s}.

#include "QiroCore/Foundation/Json.h"

#include <QString>

namespace qiro {

struct AgentNote {
    QString author;  // "owner" for the owner's comments, "qiro" for the assistant's
    QString text;

    Json toJson() const;
    // Throws JsonError when a key is missing or of another type.
    static AgentNote fromJson(const Json& value, const std::string& path = {});
    friend bool operator==(const AgentNote&, const AgentNote&) = default;
};

}  // namespace qiro
