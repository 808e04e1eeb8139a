#include "QiroCore/Model/Comment.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

std::string_view rawValue(Comment::Author author) {
    return author == Comment::Author::user ? "user" : "agent";
}

std::optional<Comment::Author> commentAuthorFromRaw(std::string_view raw) {
    for (auto a : {Comment::Author::user, Comment::Author::agent})
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
}

QString label(Comment::Author author) {
    return author == Comment::Author::user ? QStringLiteral("You") : QStringLiteral("Kiv");
}

QString initial(Comment::Author author) {
    return label(author).left(1);
}

Comment::Comment(QUuid id, QUuid taskID, QString body, Author author, Instant at, std::optional<QString> draft,
                 std::optional<QString> draftTo, std::optional<bool> system, std::optional<LearnedLine> learned,
                 std::optional<QString> actor, std::optional<TaskResult> resultReceipt)
    : id(id), taskID(taskID), body(std::move(body)), at(at), actor(std::move(actor)), draft(std::move(draft)),
      draftTo(std::move(draftTo)), learned(std::move(learned)), resultReceipt(std::move(resultReceipt)),
      author(author), system(system) {}

Json Comment::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["taskID"] = uuidToJson(taskID);
    o["body"] = qiro::toJson(body);
    o["author"] = recordjson::rawJson(rawValue(author));
    if (actor)
        o["actor"] = qiro::toJson(*actor);
    o["at"] = recordjson::date(at, "at");
    if (draft)
        o["draft"] = qiro::toJson(*draft);
    if (draftTo)
        o["draftTo"] = qiro::toJson(*draftTo);
    if (system)
        o["system"] = *system;
    if (learned)
        o["learned"] = learned->toJson();
    if (resultReceipt)
        o["resultReceipt"] = resultReceipt->toJson();
    return o;
}

Comment Comment::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    Comment c;
    c.id = o.uuid("id");
    c.taskID = o.uuid("taskID");
    c.body = o.string("body");
    c.author = recordjson::enumAt<Author>(o, "author", [](std::string_view s) { return commentAuthorFromRaw(s); });
    c.actor = o.optString("actor");
    c.at = o.date("at");
    c.draft = o.optString("draft");
    c.draftTo = o.optString("draftTo");
    c.system = o.optBoolean("system");
    if (const Json* v = o.find("learned"))
        c.learned = LearnedLine::fromJson(*v, o.pathOf("learned"));
    if (const Json* v = o.find("resultReceipt"))
        c.resultReceipt = TaskResult::fromJson(*v, o.pathOf("resultReceipt"));
    return c;
}

void Comment::hashInto(Hasher& h) const {
    h.add(id);
    h.add(taskID);
    h.add(body);
    h.add(rawValue(author));
    h.add(actor);
    h.add(at);
    h.add(draft);
    h.add(draftTo);
    h.add(system);
    h.add(learned);
    h.add(resultReceipt);
}

bool operator==(const Comment& a, const Comment& b) {
    return a.id == b.id && a.taskID == b.taskID && sameText(a.body, b.body) && a.author == b.author &&
           sameText(a.actor, b.actor) && a.at == b.at && sameText(a.draft, b.draft) && sameText(a.draftTo, b.draftTo) &&
           a.system == b.system && a.learned == b.learned && a.resultReceipt == b.resultReceipt;
}

std::size_t qHash(const Comment& comment, std::size_t seed) {
    return hashOf(comment, seed);
}

}  // namespace qiro
