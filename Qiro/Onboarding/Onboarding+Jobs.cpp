// The start flow's jobs: the key check, the browser sign-in, the local model
// look, the server start and wait, and the re-check when the page shows. Each
// holds the onboarding and the flow through QPointers and checks them, and its
// cancel token, after every wait.

#include "Qiro/Onboarding/Onboarding.h"

#include "Qiro/Onboarding/StartDetector.h"
#include "Qiro/Onboarding/StartWaits.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "QiroCore/Foundation/MainThread.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/KeyProvider.h"

#include <QCoreApplication>

namespace qiro {

namespace {

using Step = StartFlow::Step;
using KeyKind = StartFlow::KeyState::Kind;

constexpr double kSignInSeconds = 300;
constexpr double kRecheckSeconds = 5;

const QString& startingLine() {
    static const QString line = QStringLiteral("Starting Ollama…");
    return line;
}

// Waits until the connection's key jobs (the save) are done.
QCoro::Task<> keyJobsDone(RouterConnection& connection) {
    Later<bool> done;
    connection.whenKeyJobsDone([done] { done.set(true); });
    co_await done;
}

// Saves a key through the connection and waits for the save; the error the
// connection reports, none once saved or when the connection is gone.
QCoro::Task<std::optional<QString>> saveKey(QPointer<RouterConnection> connection, QString key) {
    if (!connection)
        co_return std::nullopt;
    connection->connectRouterKey(key);
    co_await keyJobsDone(*connection);
    if (!connection)
        co_return std::nullopt;
    co_return connection->connectionError();
}

QCoro::Task<> runKeyCheck(QPointer<Onboarding> model, QPointer<StartFlow> flow, OpenRouterClient client, QString key) {
    std::optional<KeyKind> failure;
    try {
        co_await client.checkKey(key);
    } catch (const OpenRouterError& error) {
        switch (error.failure()) {
        case OpenRouterFailure::authentication: failure = KeyKind::rejected; break;
        case OpenRouterFailure::credits: failure = KeyKind::noCredit; break;
        case OpenRouterFailure::timeout: failure = KeyKind::slow; break;
        default: failure = KeyKind::unreachable; break;
        }
    } catch (...) {
        failure = KeyKind::unreachable;
    }
    if (failure) {
        if (flow)
            flow->setKeyState(StartFlow::KeyState::of(*failure));
        co_return;
    }
    // The step moved on meanwhile: nothing is saved.
    if (!model || !flow || flow->step() != Step::key)
        co_return;
    const std::optional<QString> error = co_await saveKey(model->connection(), key);
    if (model && flow && error)
        flow->setKeyState(StartFlow::KeyState::of(KeyKind::unsaved, *error));
}

QCoro::Task<> runSignIn(QPointer<Onboarding> model, QPointer<StartFlow> flow, OpenRouterClient client,
                        std::shared_ptr<StartDetector> detector, CancelToken cancel) {
    QString key;
    try {
        // The page opens on the next turn, and only while this sign-in still waits.
        OpenRouterClient::PageOpener open = [detector, cancel](const QUrl& page) {
            postTo(QCoreApplication::instance(), [detector, cancel, page] {
                if (!cancel.isCancelled())
                    detector->open(page);
            });
        };
        key = co_await client.signIn(kSignInSeconds, std::move(open), cancel);
    } catch (const Cancelled&) {
        co_return;  // whoever cancelled has set the state
    } catch (const OpenRouterSignInError& error) {
        if (flow && !cancel.isCancelled()) {
            flow->setSignIn(StartFlow::SignIn::ended);
            flow->setDoorLine(sentence(error.failure()));
        }
        co_return;
    } catch (...) {
        if (flow && !cancel.isCancelled()) {
            flow->setSignIn(StartFlow::SignIn::ended);
            flow->setDoorLine(sentence(OpenRouterSignInFailure::unreachable));
        }
        co_return;
    }
    // A key that comes back after cancelling, or without model and flow, is dropped.
    if (!model || !flow || cancel.isCancelled())
        co_return;
    const std::optional<QString> error = co_await saveKey(model->connection(), key);
    if (model && flow && error) {
        flow->setSignIn(StartFlow::SignIn::ended);
        flow->setDoorLine(*error);
    }
}

QCoro::Task<> runLook(QPointer<Onboarding> model, QPointer<StartFlow> flow, std::shared_ptr<StartDetector> detector,
                      std::shared_ptr<DelayScheduler> scheduler, CancelToken cancel) {
    const LocalState state = co_await detector->local();
    if (!model || !flow || cancel.isCancelled())
        co_return;
    flow->setLocal(state);
    flow->lookedAt = scheduler->now();
    model->showLocal(state, *flow);
}

QCoro::Task<> runWatch(QPointer<Onboarding> model, QPointer<StartFlow> flow, std::shared_ptr<StartDetector> detector,
                       std::shared_ptr<DelayScheduler> scheduler, CancelToken cancel) {
    const OllamaWait wait = detector->wait();
    co_await detector->startLocal();
    const double start = scheduler->now();
    while (scheduler->now() - start < wait.total) {
        if (!co_await pauseFor(scheduler, wait.every, cancel))
            co_return;
        const LocalState state = co_await detector->local();
        if (!model || !flow || cancel.isCancelled())
            co_return;
        if (state == LocalState::notRunning()) {
            if (scheduler->now() - start >= wait.slow && flow->doorLine() == startingLine())
                flow->setDoorLine(QStringLiteral("Still starting Ollama…"));
            continue;
        }
        flow->setLocal(state);
        flow->lookedAt = scheduler->now();
        model->showLocal(state, *flow);
        co_return;
    }
    if (flow && !cancel.isCancelled() && flow->doorChoice() == StartDoor::local && flow->step() == Step::doors) {
        flow->setDoorLine(QStringLiteral("Ollama didn't start. Run “ollama serve”, then try again."));
        flow->setOffersLocalRetry(true);
    }
}

QCoro::Task<> runRecheck(QPointer<StartFlow> flow, std::shared_ptr<StartDetector> detector,
                         std::shared_ptr<DelayScheduler> scheduler) {
    const LocalState state = co_await detector->local();
    if (!flow)
        co_return;
    flow->looking = false;
    flow->lookedAt = scheduler->now();
    flow->setLocal(state);
}

}  // namespace

void Onboarding::checkStartKey(const QString& typed) {
    if (!m_flow || m_flow->keyState().kind == KeyKind::checking)
        return;
    const QString key = typed.trimmed();
    if (key.isEmpty())
        return;
    const KeyProvider provider = keyprovider::detect(key);
    if (provider != KeyProvider::openRouter) {
        const std::optional<QString> name = keyprovider::name(provider);
        m_flow->setKeyState(name ? StartFlow::KeyState::of(KeyKind::otherProvider, *name)
                                      : StartFlow::KeyState::of(KeyKind::notAKey));
        return;
    }
    m_flow->setKeyState(StartFlow::KeyState::of(KeyKind::checking));
    // Not kept and never cancelled: the checking state alone keeps a second
    // submit out; a result for a step that moved on is dropped.
    runKeyCheck(QPointer<Onboarding>(this), m_flow, m_routerClient.value_or(OpenRouterClient()), key);
}

void Onboarding::startRouterSignIn(StartFlow& flow) {
    flow.setSignIn(StartFlow::SignIn::waiting);
    flow.setDoorLine(QStringLiteral(
        "Waiting for OpenRouter in your browser. Kiv will keep your key private on this computer."));
    CancelToken cancel;
    flow.signInJob = cancel;
    runSignIn(QPointer<Onboarding>(this), QPointer<StartFlow>(&flow), m_routerClient.value_or(OpenRouterClient()),
              m_startDetector, cancel);
}

void Onboarding::lookForLocal(StartFlow& flow) {
    flow.setDoorLine(QStringLiteral("Looking for Ollama…"));
    CancelToken cancel;
    flow.localJob = cancel;
    runLook(QPointer<Onboarding>(this), QPointer<StartFlow>(&flow), m_startDetector, m_scheduler, cancel);
}

void Onboarding::showLocal(const LocalState& state, StartFlow& flow) {
    if (!onStartPage() || flow.step() != Step::doors ||
        flow.doorChoice() != StartDoor::local)
        return;
    flow.setOffersLocalRetry(false);
    struct Apply {
        Onboarding& model;
        StartFlow& flow;
        void operator()(const LocalState::Looking&) const { flow.setDoorLine(QStringLiteral("Looking for Ollama…")); }
        void operator()(const LocalState::NotFound&) const {
            flow.setDoorLine(QStringLiteral("Free Local Model needs Ollama. Install it, then try again."));
            flow.setOffersLocalRetry(true);
            model.startDetector().open(StartDetector::downloadPage());
        }
        void operator()(const LocalState::NotRunning&) const {
            flow.setDoorLine(startingLine());
            model.watchOllama(flow);
        }
        void operator()(const LocalState::NoModels&) const {
            flow.setDoorLine(QStringLiteral(
                "Ollama has no models yet. In a terminal, run “ollama pull llama3.2”, then try again."));
            flow.setOffersLocalRetry(true);
            model.startDetector().open(StartDetector::libraryPage());
        }
        void operator()(const LocalState::Ready&) const {
            flow.setDoorLine(std::nullopt);
            flow.setLocalChoice(0);
            flow.setStep(Step::local);
        }
    };
    std::visit(Apply{*this, flow}, state.value());
}

void Onboarding::watchOllama(StartFlow& flow) {
    if (flow.ollamaWatch)
        flow.ollamaWatch->cancel();
    CancelToken cancel;
    flow.ollamaWatch = cancel;
    runWatch(QPointer<Onboarding>(this), QPointer<StartFlow>(&flow), m_startDetector, m_scheduler, cancel);
}

void Onboarding::refreshLocal() {
    if (!m_flow || m_flow->looking)
        return;
    // Measured on the scheduler's clock (monotonic), not the wall clock.
    if (m_flow->lookedAt && m_scheduler->now() - *m_flow->lookedAt < kRecheckSeconds)
        return;
    m_flow->looking = true;
    runRecheck(m_flow, m_startDetector, m_scheduler);
}

}  // namespace qiro
