#include "Qiro/Handoff/RouterHandoffRuns.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/RouterConnection.h"

#include <memory>

namespace qiro {

RouterHandoffRuns::RouterHandoffRuns(RouterConnection& connection) : m_connection(&connection) {}

HandoffRoute RouterHandoffRuns::route() const {
    HandoffRoute route;
    if (!m_connection)
        return route;
    route.hasRouterKey = m_connection->hasRouterKey();
    route.cloudHandoffs = m_connection->cloudHandoffs();
    route.openRouterConnected = m_connection->openRouterConnected();
    return route;
}

void RouterHandoffRuns::saveRouterKey(AppModel& model, const QString& key) {
    RouterConnection* connection = m_connection.data();
    if (!connection) {
        HandoffRuns::saveRouterKey(model, key);
        return;
    }
    connection->connectRouterKey(key);
    // Refused at once (a save already runs, or the key's shape): an accepted
    // key clears the sentence.
    if (connection->connectionError() || !connection->connectionSaving()) {
        model.finishConnectionAttempt(connection->connectionError());
        return;
    }
    // The attempt ends with the save, once. The connection sets its sentence
    // just after saving stops, so it is read on the next turn.
    auto ended = std::make_shared<QMetaObject::Connection>();
    QPointer<RouterConnection> weak(connection);
    *ended = QObject::connect(connection, &RouterConnection::connectionSavingChanged, &model,
                              [weak, &model, ended] {
                                  if (!weak || weak->connectionSaving())
                                      return;
                                  QObject::disconnect(*ended);
                                  QMetaObject::invokeMethod(
                                      &model,
                                      [weak, &model] {
                                          model.finishConnectionAttempt(weak ? weak->connectionError()
                                                                             : std::nullopt);
                                      },
                                      Qt::QueuedConnection);
                              });
}

}  // namespace qiro
