#pragma once
// The run routes as far as the model connection reaches: a saved OpenRouter
// key (or a chosen local model) makes a connection, and the connection
// panel's key is saved through the model's RouterConnection. Direct runs and
// the hand-off server are not here yet: nothing starts a run (the hand-off
// waits as a working draft) and hand-offs never go to a server.
// Main thread only.

#include "Qiro/Handoff/HandoffRuns.h"

#include <QPointer>

namespace qiro {

class RouterConnection;

class RouterHandoffRuns final : public HandoffRuns {
public:
    explicit RouterHandoffRuns(RouterConnection& connection);

    HandoffRoute route() const override;
    // Hands the key to the connection; the attempt ends when its save does.
    void saveRouterKey(AppModel& model, const QString& key) override;

private:
    QPointer<RouterConnection> m_connection;
};

}  // namespace qiro
