#pragma once
// A scripted AgentTransport for the link's tests: each operation takes the next
// scripted step (or a default), records what it was asked, and can be held
// until the test releases it, so races are staged, not timed.

#include "QiroCore/Foundation/Wakeup.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentTransport.h"
#include "support/EventLoopWait.h"

#include <exception>
#include <stdexcept>

#include <deque>
#include <variant>

namespace qiro::test {

class FakeAgentTransport final : public AgentTransport {
public:
    enum class Step { ok, fail, refuse, hold };
    enum class Listen { hold, end, fail };
    using Page = std::variant<QList<AgentEvent>, AgentEventPage, AgentError>;

    std::deque<Step> sends;     // default: ok
    int refusalStatus = 409;
    std::deque<Page> pages;     // default: an empty page
    std::deque<Listen> listens; // default: hold until cancelled
    std::optional<AgentError> enrollFailure;

    QList<AgentCommand> sent;   // every attempt, in order
    QList<std::int64_t> cursors;
    QStringList enrolled;
    int listening = 0;          // sockets open now
    QStringList briefQuestions; // "<said> @ <project>" of each brief edit
    BriefEdit briefAnswer;
    int listenCalls = 0;

    // Lets a held send go on (as success).
    void release() { m_release.notify(); }
    // Delivers one WebSocket message to the open socket.
    void push() {
        if (m_action) m_action();
    }

    QCoro::Task<void> enroll(QString code, CancelToken) override {
        if (enrollFailure) throw *enrollFailure;
        enrolled.append(code);
        co_return;
    }
    QCoro::Task<void> send(AgentCommand command, CancelToken) override {
        sent.append(command);
        const Step step = take(sends, Step::ok);
        if (step == Step::fail) throw AgentError(AgentError::Code::cannotConnectToHost);
        if (step == Step::refuse) throw AgentRefused(refusalStatus);
        if (step == Step::hold) co_await m_release.wait();
    }
    QCoro::Task<QByteArray> talk(QString json, CancelToken) override { co_return json.toUtf8(); }
    QCoro::Task<QList<AgentListItem>> list(AgentListRequest, CancelToken) override { co_return {}; }
    QCoro::Task<BriefEdit> briefEdit(QString said, QString project, QString, CancelToken) override {
        briefQuestions << said + QStringLiteral(" @ ") + project;
        co_return briefAnswer;
    }
    QCoro::Task<AgentEventPage> events(std::int64_t after, CancelToken) override {
        cursors.append(after);
        Page page = pages.empty() ? Page(QList<AgentEvent>{}) : pages.front();
        if (!pages.empty()) pages.pop_front();
        if (auto* error = std::get_if<AgentError>(&page)) throw *error;
        if (auto* read = std::get_if<AgentEventPage>(&page)) co_return *read;
        co_return AgentEventPage{std::get<QList<AgentEvent>>(page), false};
    }
    QCoro::Task<void> listen(AgentPushAction action, CancelToken cancel) override {
        ++listenCalls;
        const Listen step = take(listens, Listen::hold);
        if (step == Listen::fail) throw AgentError(AgentError::Code::networkConnectionLost);
        if (step == Listen::end) co_return;
        ++listening;
        m_action = action;
        Wakeup closed;
        auto subscription = cancel.onCancel(&closed, [&closed] { closed.notify(); });
        co_await closed.wait();
        m_action = {};
        --listening;
    }

private:
    template <typename T>
    static T take(std::deque<T>& steps, T fallback) {
        if (steps.empty()) return fallback;
        T step = steps.front();
        steps.pop_front();
        return step;
    }
    Wakeup m_release;
    AgentPushAction m_action;
};

// Runs a task to its end while the event loop turns; rethrows its failure.
// (QCoro's waitFor never returns when the task throws.)
inline QCoro::Task<void> settleTask(QCoro::Task<void> task, bool& done, std::exception_ptr& failure) {
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    done = true;
}
inline void runTask(QCoro::Task<void> task) {
    bool done = false;
    std::exception_ptr failure;
    QCoro::Task<void> settling = settleTask(std::move(task), done, failure);
    if (!waitUntil([&] { return done; })) throw std::runtime_error("the task did not finish");
    if (failure) std::rethrow_exception(failure);
}

// Events numbered from `first`, one per run.
inline QList<AgentEvent> eventPage(std::int64_t first, const QList<AgentRun>& runs) {
    QList<AgentEvent> events;
    for (const AgentRun& run : runs) events.append(AgentEvent{first++, run, {}});
    return events;
}

}  // namespace qiro::test
