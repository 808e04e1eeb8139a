#include "QiroRun.h"

#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace qiro::e2e {

namespace {

// Polls without a fixed sleep: a few milliseconds of event loop per turn.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

std::function<bool(const Element&)> named(const QString& role, const QString& name) {
    return [=](const Element& e) { return (role.isEmpty() || e.role == role) && e.name == name; };
}

std::function<bool(const Element&)> nameStartsWith(const QString& role, const QString& prefix) {
    return [=](const Element& e) { return (role.isEmpty() || e.role == role) && e.name.startsWith(prefix); };
}

QiroRun::QiroRun(Desktop& desktop, QString scratch, QString logName)
    : m_desktop(desktop), m_scratch(std::move(scratch)), m_logName(std::move(logName)),
      m_accessibility(desktop.sessionBus()) {}

QiroRun::~QiroRun() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString QiroRun::storeFolder() const {
    return m_scratch + (m_defaultStore ? QStringLiteral("/data/Qiro") : QStringLiteral("/store"));
}
QString QiroRun::storeDatabase() const { return storeFolder() + QStringLiteral("/store.sqlite"); }
QString QiroRun::home() const { return m_scratch + QStringLiteral("/home"); }
QString QiroRun::log() const { return m_scratch + u'/' + m_logName + QStringLiteral(".log"); }

QProcessEnvironment QiroRun::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As a person's desktop runs it, whatever the test itself runs under
    // (ctest gives tests the offscreen platform): X through xcb, OpenGL, and
    // Qt's default render loop (threaded where OpenGL allows it).
    for (const char* name : {"QT_QPA_PLATFORM", "QSG_RENDER_LOOP", "QT_QUICK_BACKEND", "QSG_RHI_BACKEND",
                             "QT_XCB_GL_INTEGRATION", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME",
                             "XDG_CURRENT_DESKTOP", "QIRO_LAUNCH_ONLY", "QIRO_HOLD_HIDDEN", "QIRO_AGENT_URL"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
    // Mesa's software rasteriser (llvmpipe) behind GLX.
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_desktop.sessionBus());
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // Says which render loop and graphics it runs with, into the log.
    env.insert(QStringLiteral("QSG_INFO"), QStringLiteral("1"));
    // Each menu's clicks, openings and closings, into the log: a menu that
    // did not open, or closed by itself, says so at the end of a failure.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.fernwick.qiro.kit.popovers.debug=true"));
    if (!m_defaultStore)
        env.insert(QStringLiteral("QIRO_STORE"), storeFolder() + QStringLiteral("/store.json"));
    else
        env.remove(QStringLiteral("QIRO_STORE"));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_scratch + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_scratch + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_scratch + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_scratch + QStringLiteral("/runtime"));
    // Files may be touched only inside the scratch folder.
    env.insert(QStringLiteral("QIRO_TEST_DATA_FOLDER"), m_scratch);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (auto it = m_extraEnvironment.cbegin(); it != m_extraEnvironment.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

bool QiroRun::start(const QStringList& arguments) {
    const QString program = qEnvironmentVariable("QIRO_BINARY");
    for (const char* folder : {"store", "home", "home/Documents", "config", "data", "cache", "runtime"})
        QDir().mkpath(m_scratch + u'/' + QLatin1String(folder));
    QFile::setPermissions(m_scratch + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_process.setProcessEnvironment(environment());
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(log(), QIODevice::Append);
    m_application.clear();
    endWithThisProcess(m_process);
    if (const std::optional<mode_t> mask = m_umask)
        m_process.setChildProcessModifier([mask] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // as endWithThisProcess
            ::umask(*mask);
        });
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    // On screen and in the accessibility tree: the window's frame is showing.
    const bool shown = waitUntil(
        [&] {
            if (!running())
                return true;
            if (m_application.isEmpty())
                m_application = m_accessibility.applicationOf(pid());
            if (m_application.isEmpty())
                return false;
            for (const Element& e : m_accessibility.elements(m_application)) {
                if (e.role == QLatin1String("frame") || e.role == QLatin1String("window"))
                    return true;
            }
            return false;
        },
        30000);
    return shown && running();
}

QString QiroRun::logText() const {
    QFile file(log());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString QiroRun::failure(const QString& what) const {
    QFile file(log());
    QString tail;
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        qsizetype from = std::max<qsizetype>(0, lines.size() - 40);
        // A crash's trace whole, however long.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(QLatin1String("qiro: stopped on signal"))) {
                from = std::min(from, std::max<qsizetype>(0, i - 10));
                break;
            }
        }
        tail = lines.mid(from).join(u'\n');
    }
    QString state = running() ? QStringLiteral("still running")
                              : QStringLiteral("ended (%1 %2)")
                                    .arg(m_process.exitStatus() == QProcess::CrashExit ? QStringLiteral("signal")
                                                                                        : QStringLiteral("status"))
                                    .arg(m_process.exitCode());
    return what + QStringLiteral("; qiro ") + state + QStringLiteral("; the end of its log:\n") + tail;
}

bool QiroRun::quitWithKeys() {
    if (!running())
        return false;
    m_desktop.key("q", {"Control_L"});
    if (!m_process.waitForFinished(20000))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void QiroRun::kill() {
    if (!running())
        return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
}

std::optional<int> QiroRun::exitCode() const {
    if (running())
        return std::nullopt;
    return m_process.exitCode();
}

bool QiroRun::crashed() const {
    return !running() && m_process.exitStatus() == QProcess::CrashExit;
}

QList<Element> QiroRun::elements() {
    return m_accessibility.elements(m_application);
}

std::optional<Element> QiroRun::waitFor(const std::function<bool(const Element&)>& match, int timeoutMs) {
    std::optional<Element> found;
    waitUntil(
        [&] {
            if (!running())
                return true;
            for (const Element& e : elements()) {
                if (match(e)) {
                    found = e;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

std::optional<Element> QiroRun::waitFor(const QString& role, const QString& name, int timeoutMs) {
    return waitFor(named(role, name), timeoutMs);
}

bool QiroRun::waitGone(const std::function<bool(const Element&)>& match, int timeoutMs) {
    return waitUntil(
        [&] {
            if (!running())
                return false;
            for (const Element& e : elements()) {
                if (match(e))
                    return false;
            }
            return true;
        },
        timeoutMs);
}

}  // namespace qiro::e2e
