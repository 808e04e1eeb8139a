#pragma once
// An application model over an in-memory store whose model connection keeps
// its key in a scratch folder (or a fake keyring), with a scripted browser
// sign-in, a scripted key check and a network monitor the test switches.

#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Platform/NetworkReachability.h"
#include "QiroCore/Foundation/Awaiting.h"
#include "QiroCore/Secrets/FakeSecretService.h"
#include "app/support/ModelRig.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <QUrl>

namespace qiro::test {

class FakeNetwork final : public NetworkReachability {
public:
    std::function<void(bool)> update;
    bool running = false;
    int starts = 0;
    void start(std::function<void(bool)> u) override {
        update = std::move(u);
        running = true;
        ++starts;
    }
    void stop() override { running = false; }
    void report(bool online) {
        if (running && update) update(online);
    }
};

// A well-formed OpenRouter key for the tests to connect with and store.
inline const QString kKey = QStringLiteral("sk-or-v1-0123456789abcdef");

// One scripted answer: returns the key or throws.
using Answer = std::function<QString()>;

struct Script {
    int signIns = 0;
    RouterSettings::PageOpener open;
    CancelToken signInToken;
    Later<Answer> signInAnswer;
    int checks = 0;
    QString checkedKey;
    Later<Answer> checkAnswer;
    QList<QUrl> opened;
    int broughtForward = 0;
    int running = 0;  // running direct hand-offs
};

inline QCoro::Task<QString> scriptedSignIn(std::shared_ptr<Script> script, RouterSettings::PageOpener open,
                                           CancelToken cancel) {
    ++script->signIns;
    script->open = std::move(open);
    script->signInToken = cancel;
    script->signInAnswer = Later<Answer>();
    const Later<Answer> answer = script->signInAnswer;
    const Answer produce = co_await answer;
    co_return produce();
}

inline QCoro::Task<void> scriptedCheck(std::shared_ptr<Script> script, QString key) {
    ++script->checks;
    script->checkedKey = key;
    script->checkAnswer = Later<Answer>();
    const Later<Answer> answer = script->checkAnswer;
    const Answer produce = co_await answer;
    produce();
}

inline ModelRig::Options routerOptions(const std::shared_ptr<Script>& script, const std::shared_ptr<FakeNetwork>& net) {
    ModelRig::Options options;
    options.router.signIn = [script](RouterSettings::PageOpener open, CancelToken cancel) {
        return scriptedSignIn(script, std::move(open), std::move(cancel));
    };
    options.router.checkKey = [script](QString key, CancelToken) { return scriptedCheck(script, std::move(key)); };
    options.router.openPage = [script](const QUrl& page) { script->opened << page; };
    options.router.bringForward = [script] { ++script->broughtForward; };
    options.router.network = net;
    options.router.runningDirectHandoffs = [script] { return script->running; };
    return options;
}

class RouterRig {
public:
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    QTemporaryDir folder;
    ModelRig rig{routerOptions(script, network)};
    RouterConnection& connection = *rig.model->routerConnection();
    RouterSettings& card = *rig.model->routerSettings();
    int serverRouteStarts = 0;
    int standDowns = 0;

    RouterRig() {
        useFile(nullptr);
        RouterConnection::Handoffs handoffs;
        handoffs.startServerRoute = [this] { ++serverRouteStarts; };
        handoffs.standDownServerRoute = [this] { ++standDowns; };
        connection.setHandoffs(std::move(handoffs));
    }
    QString keyPath() const { return folder.path() + QStringLiteral("/Connections/openrouter-key"); }
    void useFile(std::shared_ptr<SecretService> keyring) {
        connection.setCredentialFile(OpenRouterKeyFile{keyPath(), std::move(keyring), {}});
    }
    void storeKey(const QString& key) { OpenRouterKeyFile{keyPath(), nullptr, {}}.write(key); }
    std::optional<QString> storedKey() const { return OpenRouterKeyFile{keyPath(), nullptr, {}}.read(); }
    // Waits until every key job has come back to the main thread.
    bool settle() { return QTest::qWaitFor([this] { return connection.keyJobsPending() == 0; }, 5000); }
    // Lets queued main-thread work (page requests, scripted answers) run.
    static void turn() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
};

}  // namespace qiro::test
