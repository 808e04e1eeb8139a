#pragma once
// What the assistant's tools ask of the hand-off layer: the drafts as values,
// whether a hand-off route exists, and the operations that start, stop, answer
// and close a task's hand-off. The tools stay free of how hand-offs run; the
// application gives them its hand-off layer through this seam, and tests a fake
// that records the calls.
//
// The application's side is the hand-off layer's ModelHandoffRoute, which the
// root makes and puts in the assistant's reach.
//
// Main thread only.

#include "QiroCore/Assistant/TalkHandoff.h"

#include <QString>
#include <QUuid>

namespace qiro {

class TalkHandoffRoute {
public:
    virtual ~TalkHandoffRoute() = default;

    virtual TalkHandoffs drafts() const = 0;
    // A hand-off route (key or server) is set up.
    virtual bool hasConnection() const = 0;
    // Hands the task to the assistant; `reducedWake` plays the short wake.
    virtual void handOffTask(const QUuid& taskID, bool reducedWake) = 0;
    // Hands the task off now, or once a connection exists.
    virtual void handOffOrWait(const QUuid& taskID, bool reducedWake) = 0;
    // Stops the task's run; `quiet` leaves no "Took it back" comment.
    virtual void takeBack(const QUuid& taskID, bool quiet) = 0;
    // Forgets the task's draft (the agent revision rises with it).
    virtual void removeDraft(const QUuid& taskID) = 0;
    // Passes words to the task's hand-off or direct run. `relayedByKiv`: the
    // assistant relays them; they are never recorded as the owner's own.
    virtual void sendOwnerWords(const QString& words, const QUuid& taskID, bool relayedByKiv) = 0;
    // Answers the finished question with the option at `index`.
    virtual void answerHandoffQuestion(const QUuid& taskID, std::int64_t index) = 0;
    virtual void keepWatching(const QUuid& taskID) = 0;
    virtual void addSuggestedSubtasks(const QUuid& taskID) = 0;
    virtual void holdSuggestedSubtasks(const QUuid& taskID) = 0;
    // The ready text to the clipboard; the hand-off closes with "Copied".
    virtual void copyHandoffDraft(const QUuid& taskID) = 0;
    // Closes the finished hand-off with the owner's closing words.
    virtual void finishHandoff(const QUuid& taskID, const QString& closingWords) = 0;
    // Closes the task's open hand-off because its result is accepted.
    virtual void closeHandoffForCompletion(const QUuid& taskID) = 0;
    // Closes the open hand-offs a completion of the task closes: the task and
    // its open subtasks, none for a repeating task completed not for good.
    virtual void restoreAllForCompletion(const QUuid& taskID, bool forever) = 0;

    // The task's hand-off finished with ready, question or suggest.
    bool awaitsOwner(const QUuid& taskID) const;
    bool hasOpenHandoff(const QUuid& taskID) const;
};

}  // namespace qiro
