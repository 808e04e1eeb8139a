#include "Qiro/Handoffs/RouterHandoffRuns.h"

#include "Qiro/Base/RequiredHook.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include <memory>

namespace qiro {

RouterHandoffRuns::RouterHandoffRuns(RouterConnection& connection, Preferences& preferences, Hooks hooks)
    : m_connection(&connection), m_preferences(&preferences), m_hooks(std::move(hooks)) {
    requireHook(m_hooks.makeDirectRuns, "RouterHandoffRuns::Hooks::makeDirectRuns");
}

RouterHandoffRuns::~RouterHandoffRuns() = default;

DirectRunJobs* RouterHandoffRuns::directRuns() const {
    if (!m_directRuns && m_connection)
        m_directRuns = m_hooks.makeDirectRuns();
    return m_directRuns.get();
}

void RouterHandoffRuns::startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) {
    if (DirectRunJobs* runs = directRuns())
        runs->startDirectRun(taskID, ownerWords);
}

bool RouterHandoffRuns::hasJob(const QUuid& taskID) const {
    return m_directRuns && m_directRuns->hasJob(taskID);
}

void RouterHandoffRuns::cancelJob(const QUuid& taskID, bool forget) {
    if (m_directRuns)
        m_directRuns->cancelJob(taskID, forget);
}

HandoffRoute RouterHandoffRuns::route() const {
    HandoffRoute route;
    if (!m_connection)
        return route;
    route.hasRouterKey = m_connection->hasRouterKey();
    route.cloudHandoffs = m_connection->cloudHandoffs();
    route.openRouterConnected = m_connection->openRouterConnected();
    route.hasLocalModel = m_preferences && m_preferences->localModelName().has_value();
    return route;
}

void RouterHandoffRuns::saveRouterKey(Handoffs& handoffs, const QString& key) {
    RouterConnection* connection = m_connection.data();
    if (!connection) {
        HandoffRuns::saveRouterKey(handoffs, key);
        return;
    }
    connection->connectRouterKey(key);
    // Refused at once (a save already runs, or the key's shape): an accepted
    // key clears the sentence.
    if (connection->connectionError() || !connection->connectionSaving()) {
        handoffs.finishConnectionAttempt(connection->connectionError());
        return;
    }
    // The attempt ends with the save, once. The connection sets its sentence
    // just after saving stops, so it is read on the next turn.
    auto ended = std::make_shared<QMetaObject::Connection>();
    QPointer<RouterConnection> weak(connection);
    *ended = QObject::connect(connection, &RouterConnection::connectionSavingChanged, &handoffs,
                              [weak, &handoffs, ended] {
                                  if (!weak || weak->connectionSaving())
                                      return;
                                  QObject::disconnect(*ended);
                                  QMetaObject::invokeMethod(
                                      &handoffs,
                                      [weak, &handoffs] {
                                          handoffs.finishConnectionAttempt(weak ? weak->connectionError()
                                                                                : std::nullopt);
                                      },
                                      Qt::QueuedConnection);
                              });
}

}  // namespace qiro
