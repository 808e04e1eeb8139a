#pragma once
// A proposed rewrite of a text the assistant reads as context: a project's
// brief, the owner's About me or a task's description. It waits for the owner's
// yes (TalkPending.proposal) and is shown on the message that asks.
//
// JSON: {"target": Target, "name", "old", "new"}, all required. A target is an
// object with exactly one case key: {"brief": {"_0": project id}},
// {"description": {"_0": task id}} or {"about": {}} (the object under "about"
// may hold anything). No key, an unknown key or two keys fail with
// "Invalid number of keys found, expected one.".
//
// A plain value; any thread.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

struct InstructionEdit {
    class Target {
    public:
        enum class Kind { brief, about, description };

        static Target brief(const QUuid& projectID) { return Target(Kind::brief, projectID); }
        static Target about() { return Target(Kind::about, QUuid()); }
        static Target description(const QUuid& taskID) { return Target(Kind::description, taskID); }

        Kind kind() const { return m_kind; }
        // The project of a brief or the task of a description; a null id for About me.
        const QUuid& id() const { return m_id; }

        Json toJson() const;
        static Target fromJson(const Json& value, const std::string& path = {});
        // Same case, and for brief and description the same id.
        friend bool operator==(const Target& a, const Target& b) { return a.m_kind == b.m_kind && a.m_id == b.m_id; }

    private:
        Target(Kind kind, QUuid id) : m_kind(kind), m_id(id) {}
        Kind m_kind = Kind::about;
        QUuid m_id;
    };

    Target target = Target::about();
    QString name;  // names the text in the question and replies, e.g. "About me"
    QString old;   // the full text when the edit was made
    QString new_;  // the full text proposed; empty clears the text (JSON key "new")

    // The text `new` adds after `old`: none unless the trimmed `old` is not empty,
    // `new` begins with it and is longer (in graphemes); the rest trimmed, none when empty.
    std::optional<QString> addedText() const;
    // "Add" (empty `old`, or an added text), else "Clear" (empty `new`), else "Change".
    // `old` is empty only with no characters at all.
    QString verb() const;
    // "Added", "Cleared", "Changed".
    QString pastVerb() const;
    // "Add this to <name>?", "Clear <name>?", "Change <name> to this?".
    QString question() const;
    // The outcome of a declined proposal: "Not added", "Not cleared", "Not changed".
    QString declinedWord() const;

    Json toJson() const;
    static InstructionEdit fromJson(const Json& value, const std::string& path = {});

    // Target, name, old and new.
    friend bool operator==(const InstructionEdit& a, const InstructionEdit& b) {
        return a.target == b.target && a.name == b.name && a.old == b.old && a.new_ == b.new_;
    }
};

}  // namespace qiro
