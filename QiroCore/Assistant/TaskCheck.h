#pragma once
// The assistant's look at one task: the project and label it is guessed to
// belong to, whether its title reads like something that needs a plan, its next
// step, and the follow-up tasks proposed for it. The application model keeps a
// check's state in these types; the rules are pure functions here.
//
// Two words match when both have at least 4 characters and one begins with the
// other (after lower-casing). Any thread.

#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <utility>

namespace qiro {

struct TaskCheck {
    std::optional<QUuid> projectID;  // the guessed project
    std::optional<QString> label;    // the guessed label, spelled as the label is

    // One proposed task. Every proposal gets a fresh id, so two made from the
    // same values are not equal.
    struct Proposal {
        QUuid id;
        QString title;
        QUuid projectID;
        std::optional<Due> due;
        Priority priority = Priority::p4;
        std::optional<QString> label;
        bool qiro = false;

        Proposal(QString title, QUuid projectID, std::optional<Due> due, Priority priority,
                 std::optional<QString> label, bool qiro);
        friend bool operator==(const Proposal&, const Proposal&) = default;
    };

    struct Candidate {
        QUuid id;
        QString name;
    };

    // A project only for an Inbox task (the first candidate other than the Inbox
    // with a name word matching a title word), a label only for a task without
    // labels (the first matching candidate label). Independent guesses.
    static TaskCheck guess(const TaskItem& task, const QUuid& inboxID, const QList<Candidate>& projects,
                           const QStringList& labels);
    // Three words or more, and: a plan opener ("get ready", "prepare",
    // "organize", "organise", "set up"), a moving or planning request, or two commas.
    static bool needsPlan(const QString& title);
    // For a question (ending in "?" or opening with what, how, status, ...), the
    // candidate whose name it holds (letter case ignored, quotes made plain); the
    // longest name wins, then the earliest. None otherwise.
    static std::optional<Candidate> mentioned(const QString& text, const QList<Candidate>& candidates);
    // "Work on it.", "Plan it.", "Find out." or "Get it ready." by the title's request kind.
    static QString nextStep(const QString& title);
    // Typographic single quotes made plain.
    static QString normalizedQuotes(const QString& text);
    // Lower case, cut into runs of letters and numbers.
    static QStringList words(const QString& text);

    friend bool operator==(const TaskCheck&, const TaskCheck&) = default;
};

}  // namespace qiro
