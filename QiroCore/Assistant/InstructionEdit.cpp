#include "QiroCore/Assistant/InstructionEdit.h"

#include "QiroCore/Foundation/Text.h"

namespace qiro {

namespace {

const std::string kKeysMessage = "Invalid number of keys found, expected one.";

std::string_view caseName(InstructionEdit::Target::Kind kind) {
    switch (kind) {
    case InstructionEdit::Target::Kind::brief: return "brief";
    case InstructionEdit::Target::Kind::about: return "about";
    case InstructionEdit::Target::Kind::description: return "description";
    }
    return "about";
}

}  // namespace

Json InstructionEdit::Target::toJson() const {
    Json out = Json::object();
    if (m_kind == Kind::about) {
        out["about"] = Json::object();
    } else {
        Json payload = Json::object();
        payload["_0"] = uuidToJson(m_id);
        out[std::string(caseName(m_kind))] = std::move(payload);
    }
    return out;
}

InstructionEdit::Target InstructionEdit::Target::fromJson(const Json& value, const std::string& path) {
    if (!value.is_object())
        throw JsonError(path, "expected an object");
    if (value.size() != 1)
        throw JsonError(path, kKeysMessage);
    const std::string& key = value.cbegin().key();
    const Json& payload = value.cbegin().value();
    const std::string payloadPath = path.empty() ? key : path + "." + key;
    if (key == "about")
        return about();
    if (key != "brief" && key != "description")
        throw JsonError(path, kKeysMessage);
    const JsonObject o(payload, payloadPath);
    const QUuid id = o.uuid("_0");
    return key == "brief" ? brief(id) : description(id);
}

std::optional<QString> InstructionEdit::addedText() const {
    const QString trimmedOld = old.trimmed();
    if (trimmedOld.isEmpty() || !new_.startsWith(trimmedOld))
        return std::nullopt;
    const int oldCount = text::graphemeCount(trimmedOld);
    if (oldCount >= text::graphemeCount(new_))
        return std::nullopt;
    // The prefix is the trimmed old text itself, so its units are where the rest begins.
    const QString rest = new_.mid(trimmedOld.size()).trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    return rest;
}

QString InstructionEdit::verb() const {
    if (old.isEmpty() || addedText())
        return QStringLiteral("Add");
    if (new_.isEmpty())
        return QStringLiteral("Clear");
    return QStringLiteral("Change");
}

QString InstructionEdit::pastVerb() const {
    const QString v = verb();
    if (v == u"Add")
        return QStringLiteral("Added");
    if (v == u"Clear")
        return QStringLiteral("Cleared");
    return QStringLiteral("Changed");
}

QString InstructionEdit::question() const {
    const QString v = verb();
    if (v == u"Add")
        return QStringLiteral("Add this to ") + name + u'?';
    if (v == u"Clear")
        return QStringLiteral("Clear ") + name + u'?';
    return QStringLiteral("Change ") + name + QStringLiteral(" to this?");
}

QString InstructionEdit::declinedWord() const {
    const QString v = verb();
    if (v == u"Add")
        return QStringLiteral("Not added");
    if (v == u"Clear")
        return QStringLiteral("Not cleared");
    return QStringLiteral("Not changed");
}

Json InstructionEdit::toJson() const {
    Json out = Json::object();
    out["target"] = target.toJson();
    out["name"] = qiro::toJson(name);
    out["old"] = qiro::toJson(old);
    out["new"] = qiro::toJson(new_);
    return out;
}

InstructionEdit InstructionEdit::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    InstructionEdit edit;
    edit.target = Target::fromJson(o.at("target"), o.pathOf("target"));
    edit.name = o.string("name");
    edit.old = o.string("old");
    edit.new_ = o.string("new");
    return edit;
}

}  // namespace qiro
