#pragma once
// The run routes as far as the model connection reaches: a saved OpenRouter
// key (or a chosen local model) makes a connection, the connection panel's
// key is saved through the model's RouterConnection, and a hand-off runs as a
// direct run (the direct runs, owned here, made by the `Hooks` on first use): by
// the key, else by the local model the preferences name. Hand-offs to the owner's server are
// ServerHandoffRuns'. Made by the application model's wiring; main thread only.

#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Roles/DirectRunJobs.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace qiro {

class Preferences;
class RouterConnection;

class RouterHandoffRuns final : public HandoffRuns {
public:
    struct Hooks {
        // The model's direct runs. A loop: they read features made after
        // these routes (the hand-offs among them, which take the routes), so
        // the root makes them on first use. Required: the constructor stops
        // the program without it.
        std::function<std::unique_ptr<DirectRunJobs>()> makeDirectRuns;
    };

    // Stops the program when `hooks` lack `makeDirectRuns` (in every build).
    RouterHandoffRuns(RouterConnection& connection, Preferences& preferences, Hooks hooks);
    ~RouterHandoffRuns() override;

    HandoffRoute route() const override;
    void startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) override;
    bool hasJob(const QUuid& taskID) const override;
    void cancelJob(const QUuid& taskID, bool forget) override;
    // Hands the key to the connection; the attempt ends when its save does.
    void saveRouterKey(Handoffs& handoffs, const QString& key) override;

    // The model's direct runs (made with the first use; none once the connection is gone).
    DirectRunJobs* directRuns() const;

private:
    QPointer<RouterConnection> m_connection;
    // Read while the model goes too (the preferences go first).
    QPointer<Preferences> m_preferences;
    Hooks m_hooks;
    mutable std::unique_ptr<DirectRunJobs> m_directRuns;
};

}  // namespace qiro
