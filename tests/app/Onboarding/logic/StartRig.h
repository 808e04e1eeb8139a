#pragma once
// The onboarding over a real model: an in-memory store, a view-preferences
// file in a temporary folder (written through a recording file system), the
// key file beside it, a fake start detector and a manual scheduler.

#include "app/support/ModelRig.h"
#include "app/support/PageFakes.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Onboarding/StartDetector.h"
#include "QiroCore/Foundation/Awaiting.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <QUrl>

namespace qiro::test {

// Answers each look with the next scripted state (the last one repeats);
// with `holding` a look waits until `answer` is called.
class FakeDetector final : public StartDetector {
public:
    std::deque<LocalState> states{LocalState::notFound()};
    bool holding = false;
    int looks = 0;
    int starts = 0;
    QList<QUrl> opened;
    OllamaWait limits;
    std::function<void(const QUrl&)> browser;  // runs on each open, after recording it

    QCoro::Task<LocalState> local() override {
        ++looks;
        if (holding) {
            Later<LocalState> answer;
            m_waiting.push_back(answer);
            co_return co_await answer;
        }
        co_return next();
    }
    QCoro::Task<> startLocal() override {
        ++starts;
        co_return;
    }
    void open(const QUrl& page) override {
        opened << page;
        if (browser)
            browser(page);
    }
    OllamaWait wait() const override { return limits; }

    // Answers the oldest held look.
    void answer(const LocalState& state) {
        if (m_waiting.empty())
            return;
        m_waiting.front().set(state);
        m_waiting.pop_front();
    }
    int held() const { return int(m_waiting.size()); }

private:
    LocalState next() {
        const LocalState state = states.front();
        if (states.size() > 1)
            states.pop_front();
        return state;
    }
    std::deque<Later<LocalState>> m_waiting;
};

class StartRig {
public:
    explicit StartRig(bool withViewsFile = true, Snapshot document = {}) {
        ModelRig::Options options;
        options.document = std::move(document);
        if (withViewsFile) {
            viewsFile = folder.filePath(QStringLiteral("store.views.json"));
            options.viewsFile = viewsFile;
            options.viewPreferenceFiles = files;
        }
        options.modelHandoffState = true;
        rig = std::make_unique<ModelRig>(options);
        model().routerConnection()->placeConnectionFilesBesideStore(folder.filePath(QStringLiteral("store.json")));
        model().onboarding()->setStartDetector(detector);
    }

    AppModel& model() { return *rig->model; }
    StartFlow& flow() { return *model().onboarding()->flow(); }
    Store& store() { return *rig->store; }

    // Opens the start page the way a first launch does.
    void launch() {
        model().onboarding()->checkStartAtLaunch(false);
        ASSERT_NE(model().onboarding()->flow(), nullptr);
    }
    // Lets posted coroutine steps and key jobs run.
    void turn(int times = 4) {
        for (int i = 0; i < times; ++i)
            QCoreApplication::processEvents();
    }
    // Moves the scheduler on one second at a time, letting each woken job run.
    void advance(double seconds) {
        for (double passed = 0; passed < seconds - 1e-9; passed += 1) {
            rig->advance(std::min(1.0, seconds - passed));
            turn();
        }
    }
    bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
        return QTest::qWaitFor(condition, ms);
    }
    int viewSaves() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return model().preferences()->idle(); }, 10000));
        return files->writes(viewsFile);
    }
    // Makes a connection without the network: a chosen local model.
    void connectLocal() {
        model().preferences()->setLocalModelName(QStringLiteral("llama3.2:latest"));
        model().routerConnection()->useLocalModel();
    }

    QTemporaryDir folder;
    QString viewsFile;
    std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
    std::shared_ptr<FakeDetector> detector = std::make_shared<FakeDetector>();
    std::unique_ptr<ModelRig> rig;
};

}  // namespace qiro::test
