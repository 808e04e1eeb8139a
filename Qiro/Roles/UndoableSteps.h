#pragma once
// Changes the owner can take back, for features below the undo toasts: a
// change run as one named Undo step with its toast, and one sentence in the
// toast's place. The undo toasts play it; the root hands them over.
// Main thread only.

#include <QString>

#include <functional>

namespace qiro {

class UndoableSteps {
public:
    virtual ~UndoableSteps() = default;

    // Runs `change` (which changes the store) as one step named `name` and
    // shows `toast` with Undo. When `change` throws, nothing is registered
    // and the exception goes on to the caller.
    virtual void runUndoableStep(const QString& name, const QString& toast, const std::function<void()>& change) = 0;
    // A notice in the toast's place, without Undo.
    virtual void showNotice(const QString& text) = 0;
};

}  // namespace qiro
