#pragma once
// One entry of a task's comment thread, by the owner or by the assistant.
// JSON: keys are the field names; "id", "taskID", "body", "author" and "at" are
// required; the optionals are written only when present.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/LearnedLine.h"
#include "QiroCore/Model/SharedOptional.h"
#include "QiroCore/Model/TaskResult.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

struct Comment {
    enum class Author { user, agent };

    // Field order (equality, hashing, coding): id, taskID, body, author, actor,
    // at, draft, draftTo, system, learned, resultReceipt. The rarely used ones
    // sit behind a pointer each (SharedOptional), null while absent.
    QUuid id;
    QUuid taskID;
    QString body;
    Instant at;
    SharedOptional<QString> actor;  // carried only
    SharedOptional<QString> draft;
    SharedOptional<QString> draftTo;
    SharedOptional<LearnedLine> learned;
    SharedOptional<TaskResult> resultReceipt;
    Author author = Author::user;
    std::optional<bool> system;    // carried only

    Comment() = default;
    // Note the parameter order: `actor` comes after `learned`.
    Comment(QUuid id, QUuid taskID, QString body, Author author, Instant at, std::optional<QString> draft = {},
            std::optional<QString> draftTo = {}, std::optional<bool> system = {},
            std::optional<LearnedLine> learned = {}, std::optional<QString> actor = {},
            std::optional<TaskResult> resultReceipt = {});

    Json toJson() const;
    static Comment fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const Comment& a, const Comment& b);
};

std::string_view rawValue(Comment::Author author);
std::optional<Comment::Author> commentAuthorFromRaw(std::string_view raw);
QString label(Comment::Author author);    // "You", "Kiv"
QString initial(Comment::Author author);  // first letter of the label

std::size_t qHash(const Comment& comment, std::size_t seed = 0);

}  // namespace qiro
