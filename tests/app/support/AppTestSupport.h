#pragma once
// Shared pieces of the application tests: a scratch environment for the store
// folder and a window presenter that records what it was asked.

#include "Qiro/Platform/WindowPresenter.h"

#include <QByteArray>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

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
// records the `activate` argument of every call.
class RecordingPresenter final : public WindowPresenter {
public:
    explicit RecordingPresenter(std::shared_ptr<std::vector<bool>> calls) : m_calls(std::move(calls)) {}
    void present(QWindow& window, bool activate) override {
        m_calls->push_back(activate);
        window.show();
    }

private:
    std::shared_ptr<std::vector<bool>> m_calls;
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

}  // namespace qiro::test
