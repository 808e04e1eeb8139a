#pragma once
// One run of the real `qiro` program, as a person starts it on the journeys'
// desktop: the xcb platform (whatever the test's own environment says), GLX
// with Mesa's software OpenGL, Qt's default render loop, the private session
// bus with accessibility on, and a store folder, home and XDG folders of its
// own inside the journey's scratch folder. What it prints goes to a log file
// there, shown when a journey fails.

#include "Accessibility.h"

#include <QHash>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace qiro::e2e {

class Desktop;

class QiroRun {
public:
    // `scratch` holds the store ("store/"), the home ("home/") and the logs.
    QiroRun(Desktop& desktop, QString scratch, QString logName);
    ~QiroRun();

    // The umask the program starts with (none: the test's own).
    void setUmask(std::optional<mode_t> mask) { m_umask = mask; }
    // Variables added to the program's environment at its start.
    void setEnvironment(const QHash<QString, QString>& extra) { m_extraEnvironment = extra; }
    // Qiro finds its store where a person's does (under XDG_DATA_HOME)
    // instead of the folder QIRO_STORE names, which turns some desktop
    // services off (calendar events, the login item, the hot key).
    void setDefaultStoreFolder(bool on) { m_defaultStore = on; }

    // Starts the program with `arguments` (a task link, a switch) and waits
    // until its window is on screen and in its accessibility tree. False
    // (with the log's end in `failure()`) otherwise.
    bool start(const QStringList& arguments = {});
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    // Everything the program printed so far.
    QString logText() const;
    // What went wrong, with the end of the program's log.
    QString failure(const QString& what) const;

    // Ctrl+Q pressed in its window; true when it then ended with status 0.
    bool quitWithKeys();
    // SIGKILL: no chance to save anything.
    void kill();
    // How it ended (after quitting or killing); none while it runs.
    std::optional<int> exitCode() const;
    bool crashed() const;

    // The elements on screen, read now.
    QList<Element> elements();
    // The first element on screen matching, waiting up to `timeoutMs` for it
    // (the tree is read again while waiting). None when it never came, or the
    // program ended.
    std::optional<Element> waitFor(const std::function<bool(const Element&)>& match, int timeoutMs = 15000);
    std::optional<Element> waitFor(const QString& role, const QString& name, int timeoutMs = 15000);
    // Waits until nothing on screen matches.
    bool waitGone(const std::function<bool(const Element&)>& match, int timeoutMs = 15000);
    Accessibility& accessibility() { return m_accessibility; }

    // What the program runs with; another program started with it (a second
    // launch, kiv-mcp) finds the same store, runtime folder and buses.
    QProcessEnvironment environment() const;

    QString storeFolder() const;
    QString storeDatabase() const;
    QString home() const;
    QString log() const;

private:
    Desktop& m_desktop;
    QString m_scratch;
    QString m_logName;
    QProcess m_process;
    Accessibility m_accessibility;
    QString m_application;
    std::optional<mode_t> m_umask;
    QHash<QString, QString> m_extraEnvironment;
    bool m_defaultStore = false;
};

// Matchers for waitFor.
std::function<bool(const Element&)> named(const QString& role, const QString& name);
std::function<bool(const Element&)> nameStartsWith(const QString& role, const QString& prefix);

}  // namespace qiro::e2e
