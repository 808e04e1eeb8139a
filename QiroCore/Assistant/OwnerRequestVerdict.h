#pragma once
// Whether one proposed operation is what the owner's request asks for. An
// operation applies without a question only when some request of the
// sentence asks for that kind of change, on exactly those targets (the
// operation's tasks all among the tasks the request names or points at; its
// project, section, label, filter or setting the one named) and with that
// value (the same day, priority, name, on or off, ...). Everything else the
// model proposes waits for the owner's yes, in one question; a sentence that
// asks for no change at all (only a question, only "don't", "never", "keep")
// permits no change.
//
// Navigation and view changes follow any sentence in a conversation; a
// proposal (a description, brief or About me) always asks its own question;
// Undo, redo, confirm and cancel come only from their own phrases.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkPending.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;

namespace OwnerRequestVerdict {

enum class Source {
    turn,        // a Talk turn or a task chat exchange: the owner's message
    runOutcome,  // a run's changes: only its owner words (the hand-off request, notes, choices)
};

struct Verdict {
    enum class Kind {
        applies,    // the request asks for exactly this
        asks,       // waits for the owner's yes
        whichTask,  // the owner named a title several tasks share
        refused,    // the sentence asks for no change at all
    };
    Kind kind = Kind::asks;
    QList<QUuid> candidates;  // whichTask: the tasks sharing the title, in store order
};

Verdict judge(const TalkOperation& operation, const QList<QUuid>& ids, const OwnerRequest& request,
              const Store& store, Source source);

// The owner's message confirms the waiting change: a plain yes, or "yes,
// delete it" to a change that deletes. Any other words are a new request.
bool confirms(const OwnerRequest& request, const std::optional<TalkPending>& pending);

// The kinds of change that may mean the action.
QList<OwnerRequest::Change> changesFor(AppCommandRegistry::Action action);

// The owner's own words for the target of a held operation, when the task's
// title differs from them ("the milk task" for “Buy milk”, a look-alike for
// “Call Dad”); none when the words point at it, name it as written, or when
// no request of that kind names anything.
std::optional<QString> ownerWordsFor(const TalkOperation& operation, const QUuid& task, const OwnerRequest& request,
                                     const Store& store);

// The two texts differ yet look alike (letters of other scripts that look the same).
bool looksAlike(const QString& a, const QString& b);

}  // namespace OwnerRequestVerdict

}  // namespace qiro
