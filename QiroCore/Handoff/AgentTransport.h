#pragma once
// What the hand-off link asks of its transport: enrol this computer, deliver a
// command, relay an assistant turn, turn a sentence into list items, propose a
// brief edit, fetch the events after a cursor, and keep a WebSocket open through
// which the server says that new events exist. `AgentHTTP` is the real one; the
// link's tests script a fake.
//
// Every operation is a coroutine that runs and resumes on the transport's
// thread; each takes a cancel token (cancelling aborts the request or closes the
// socket). Failures are AgentError (AgentRefused for a refusal).

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Handoff/AgentCommand.h"
#include "QiroCore/Handoff/AgentRun.h"
#include "QiroCore/Store/BriefDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <cstdint>
#include <functional>

namespace qiro {

// The input of `list`: {"sentence", "said", "projects", "labels", "today"}.
struct AgentListRequest {
    QString sentence;
    QString said;
    QStringList projects;
    QStringList labels;
    QString today;
};

// One item of a `list` reply, built from the reply's object.
struct AgentListItem {
    QString title;
    QString project;
    QString due;
    std::int64_t priority = 4;
    QString label;
    bool qiro = false;
    friend bool operator==(const AgentListItem&, const AgentListItem&) = default;
};

// Runs once per WebSocket message and is awaited before the next one is taken.
using AgentPushAction = std::function<QCoro::Task<void>()>;

class AgentTransport {
public:
    virtual ~AgentTransport() = default;

    // POST "/v1/enroll" {"code", "publicKey"}; any success status enrols.
    virtual QCoro::Task<void> enroll(QString code, CancelToken cancel = {}) = 0;
    // POST the whole command to its own path.
    virtual QCoro::Task<void> send(AgentCommand command, CancelToken cancel = {}) = 0;
    // POST "/v1/talk" with the caller's JSON text; the reply body as it came.
    virtual QCoro::Task<QByteArray> talk(QString json, CancelToken cancel = {}) = 0;
    // POST "/v1/list"; items without a text "title" or a Boolean "qiro" are dropped.
    virtual QCoro::Task<QList<AgentListItem>> list(AgentListRequest request, CancelToken cancel = {}) = 0;
    // POST "/v1/brief" {"said", "project", "brief"}; the first edit of the reply.
    virtual QCoro::Task<BriefEdit> briefEdit(QString said, QString project, QString brief, CancelToken cancel = {}) = 0;
    // GET "/v1/events?after=<cursor>"; the events in the server's order, an
    // event that cannot be read marked as such (AgentEventPage::read).
    virtual QCoro::Task<AgentEventPage> events(std::int64_t after, CancelToken cancel = {}) = 0;
    // The WebSocket on "/v1/socket": runs `action` for every message until the
    // socket fails (thrown) or the token is cancelled between messages (returns).
    virtual QCoro::Task<void> listen(AgentPushAction action, CancelToken cancel = {}) = 0;
};

}  // namespace qiro
