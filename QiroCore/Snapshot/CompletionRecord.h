#pragma once
// The store document's record of one completion, kept for history and for
// taking the completion back.
// JSON: {"id", "taskID", "content", "projectID", "at"}, all required.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>

namespace qiro {

class Hasher;

struct CompletionRecord {
    QUuid id;
    QUuid taskID;
    QString content;   // the task's title at the moment of completion
    QUuid projectID;   // the task's project at the moment of completion
    Instant at;

    Json toJson() const;
    static CompletionRecord fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const CompletionRecord& a, const CompletionRecord& b);
};

std::size_t qHash(const CompletionRecord& record, std::size_t seed = 0);

}  // namespace qiro
