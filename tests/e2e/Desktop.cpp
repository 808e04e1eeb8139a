#include "Desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>

namespace qiro::e2e {

namespace {

std::unique_ptr<Desktop> g_desktop;
QString g_problem;
bool g_tried = false;

// Reads the first line a starting program prints (a display number, a bus
// address), or empty when it ends or says nothing within the time.
QString firstLine(QProcess& process, int timeoutMs) {
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(timeoutMs))
            return {};
    }
    return QString::fromLocal8Bit(process.readLine().trimmed());
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

void endWithThisProcess(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

Desktop* Desktop::shared() {
    if (!g_tried) {
        g_tried = true;
        std::unique_ptr<Desktop> desktop(new Desktop);
        if (desktop->start())
            g_desktop = std::move(desktop);
    }
    return g_desktop.get();
}

QString Desktop::problem() {
    return g_problem;
}

void Desktop::shutDown() {
    g_desktop.reset();
}

bool Desktop::start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString busDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (xvfb.isEmpty() || busDaemon.isEmpty()) {
        g_problem = QStringLiteral("Xvfb or dbus-daemon is missing (scripts/install-deps.sh installs them)");
        return false;
    }
    // A display number the server picks itself; GLX is on by default.
    m_server.setProgram(xvfb);
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight)});
    m_server.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(m_server);
    m_server.start();
    const QString number = m_server.waitForStarted(5000) ? firstLine(m_server, 15000) : QString();
    if (number.isEmpty()) {
        g_problem = QStringLiteral("Xvfb did not start");
        return false;
    }
    m_display = u':' + number;

    // The session bus; its activation starts the accessibility bus when Qt asks for it.
    QProcessEnvironment busEnvironment = QProcessEnvironment::systemEnvironment();
    busEnvironment.insert(QStringLiteral("DISPLAY"), m_display);
    busEnvironment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The accessibility bus's socket goes into the runtime folder: one of its
    // own, so it never meets another desktop's.
    if (!m_runtime.isValid()) {
        g_problem = QStringLiteral("no temporary folder for the session bus");
        return false;
    }
    busEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_busDaemon.setProcessEnvironment(busEnvironment);
    m_busDaemon.setProgram(busDaemon);
    m_busDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                              QStringLiteral("--print-address=1")});
    m_busDaemon.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(m_busDaemon);
    m_busDaemon.start();
    m_bus = m_busDaemon.waitForStarted(5000) ? firstLine(m_busDaemon, 10000) : QString();
    if (m_bus.isEmpty()) {
        g_problem = QStringLiteral("the private session bus did not start");
        return false;
    }

    // The accessibility bus starts with the session, as a desktop's login
    // starts it: Qt turns its accessibility on only when it finds it there.
    {
        QDBusConnection session = QDBusConnection::connectToBus(m_bus, QStringLiteral("e2e-desktop"));
        const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress")), QDBus::Block, 20000);
        QDBusConnection::disconnectFromBus(QStringLiteral("e2e-desktop"));
        if (reply.type() != QDBusMessage::ReplyMessage) {
            g_problem = QStringLiteral("the accessibility bus did not start (at-spi2-core): ") + reply.errorMessage();
            return false;
        }
    }

    m_x = XOpenDisplay(m_display.toLatin1().constData());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!m_x || !XTestQueryExtension(m_x, &event, &error, &major, &minor)) {
        g_problem = QStringLiteral("the X server has no XTEST extension");
        return false;
    }
    return true;
}

Desktop::~Desktop() {
    if (m_x)
        XCloseDisplay(m_x);
    stop(m_busDaemon);
    stop(m_server);
}

void Desktop::sync() {
    XSync(m_x, False);
}

void Desktop::moveTo(QPoint point) {
    XTestFakeMotionEvent(m_x, -1, point.x(), point.y(), CurrentTime);
    sync();
}

void Desktop::click(QPoint point, int button) {
    moveTo(point);
    XTestFakeButtonEvent(m_x, button, True, CurrentTime);
    XTestFakeButtonEvent(m_x, button, False, CurrentTime);
    sync();
}

void Desktop::clickWith(QPoint point, std::initializer_list<const char*> modifiers) {
    for (const char* modifier : modifiers)
        keyEvent(XStringToKeysym(modifier), true);
    click(point);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        keyEvent(XStringToKeysym(*it), false);
    sync();
}

void Desktop::press(QPoint point, int button) {
    moveTo(point);
    XTestFakeButtonEvent(m_x, button, True, CurrentTime);
    sync();
}

void Desktop::release(QPoint point, int button) {
    moveTo(point);
    XTestFakeButtonEvent(m_x, button, False, CurrentTime);
    sync();
}

void Desktop::doubleClick(QPoint point) {
    click(point);
    click(point);
}

bool Desktop::needsShift(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(m_x, keysym);
    return code != 0 && XkbKeycodeToKeysym(m_x, code, 0, 0) != keysym && XkbKeycodeToKeysym(m_x, code, 0, 1) == keysym;
}

void Desktop::keyEvent(unsigned long keysym, bool press) {
    const KeyCode code = XKeysymToKeycode(m_x, keysym);
    if (code != 0)
        XTestFakeKeyEvent(m_x, code, press ? True : False, CurrentTime);
}

void Desktop::key(const char* keysym, std::initializer_list<const char*> modifiers) {
    for (const char* modifier : modifiers)
        keyEvent(XStringToKeysym(modifier), true);
    const KeySym sym = XStringToKeysym(keysym);
    keyEvent(sym, true);
    keyEvent(sym, false);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        keyEvent(XStringToKeysym(*it), false);
    sync();
}

void Desktop::type(const QString& text) {
    const KeySym shift = XStringToKeysym("Shift_L");
    for (const QChar c : text) {
        const KeySym sym = c == u'\n' ? XStringToKeysym("Return") : KeySym(c.unicode());
        const bool shifted = c != u'\n' && needsShift(sym);
        if (shifted)
            keyEvent(shift, true);
        keyEvent(sym, true);
        keyEvent(sym, false);
        if (shifted)
            keyEvent(shift, false);
    }
    sync();
}

QImage Desktop::grab() {
    XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = 0xff000000u | static_cast<QRgb>(XGetPixel(image, x, y) & 0xffffffu);
    }
    XDestroyImage(image);
    return picture;
}

void Desktop::shoot(const QString& name) {
    const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    grab().save(folder + QStringLiteral("/e2e-") + name + QStringLiteral(".png"));
}

void Desktop::placeWindow(unsigned long window, const QRect& frame) {
    XMoveResizeWindow(m_x, window, frame.x(), frame.y(), frame.width(), frame.height());
    sync();
}

unsigned long Desktop::findWindow(const QString& title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count))
        return 0;
    unsigned long found = 0;
    const Atom netName = XInternAtom(m_x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_x, "UTF8_STRING", False);
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_x, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_x, children[i], netName, 0, 256, False, utf8, &type, &format, &items, &after, &data)
                == Success && data) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(data), int(items)) == title)
                found = children[i];
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

QRect Desktop::windowFrame(unsigned long window) {
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(m_x, window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

}  // namespace qiro::e2e
