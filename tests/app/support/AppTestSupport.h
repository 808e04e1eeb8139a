#pragma once
// Shared pieces of the application tests: a scratch environment for the store
// folder and a window presenter that records what it was asked.

#include "Qiro/Platform/WindowPresenter.h"

#include <QByteArray>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

// Waits that fail the gtest: QtTest's QTRY_* macros report to QtTest and only
// return from the test function, so under gtest a failed QTRY passes silently.
// These poll the event loop for up to five seconds, then check once more.
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                    \
    do {                                                                          \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);      \
        EXPECT_EQ(actual, expected);                                              \
    } while (false)
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                    \
    do {                                                                          \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);      \
        ASSERT_EQ(actual, expected);                                              \
    } while (false)
#define EXPECT_EVENTUALLY_TRUE(condition)                                         \
    do {                                                                          \
        (void)QTest::qWaitFor([&] { return bool(condition); }, 5000);             \
        EXPECT_TRUE(condition);                                                   \
    } while (false)

namespace qiro::test {

// Sets an environment variable for the life of the object and puts the old
// value (or its absence) back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// Shows the window like the real presenter but never asks for activation, and
// records the `activate` argument of every call (and the activation tokens).
class RecordingPresenter final : public WindowPresenter {
public:
    explicit RecordingPresenter(std::shared_ptr<std::vector<bool>> calls,
                                std::shared_ptr<QStringList> tokens = std::make_shared<QStringList>())
        : m_calls(std::move(calls)), m_tokens(std::move(tokens)) {}
    void present(QWindow& window, bool activate) override {
        m_calls->push_back(activate);
        window.show();
    }
    void setActivationToken(const QString& token) override { m_tokens->push_back(token); }

private:
    std::shared_ptr<std::vector<bool>> m_calls;
    std::shared_ptr<QStringList> m_tokens;
};

// The item of that objectName below `root` in the visual tree (QML items
// need not be QObject children of the item they are drawn in); null if none.
inline QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// With QIRO_SHOTS_DIR set, saves the window's picture there as `name`.png.
inline void saveWindowShot(QQuickWindow& window, const QString& name) {
    const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The first visible item of that objectName below `root` (closed pop-ups and
// hidden copies are skipped); null if none.
inline QQuickItem* findVisibleItem(QQuickItem* root, const QString& objectName) {
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findVisibleItem(child, objectName))
            return found;
    }
    return nullptr;
}

// The visible task row ("taskRow") of the task with that id text; null if none.
inline QQuickItem* findTaskRow(QQuickItem* root, const QString& taskID) {
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == QLatin1String("taskRow") && root->property("taskID").toString() == taskID)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findTaskRow(child, taskID))
            return found;
    }
    return nullptr;
}

}  // namespace qiro::test
