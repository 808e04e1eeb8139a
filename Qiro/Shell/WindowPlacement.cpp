#include "Qiro/Shell/WindowPlacement.h"

#include "Qiro/Preferences/ViewPreferencesFiles.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace qiro {

namespace {

// Beyond any screen; keeps the arithmetic of a hand-edited file in range.
constexpr std::int64_t kLargest = 1 << 20;

std::optional<int> coordinate(const Json& object, const char* key, std::int64_t lowest) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    const std::int64_t value = it->get<std::int64_t>();
    if (value < lowest || value > kLargest)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

WindowPlacement::WindowPlacement(std::optional<QString> file, QObject* parent)
    : QObject(parent), m_file(std::move(file)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowPlacement::save);
}

WindowPlacement::~WindowPlacement() = default;

std::optional<QString> WindowPlacement::fileFor(const std::optional<QString>& viewPreferencesFile) {
    return fileBesideViewPreferences(viewPreferencesFile, QStringLiteral("window"));
}

void WindowPlacement::attach(QWindow& window) {
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = &window;
    m_shown = false;
    restore(window);
    // Moves and resizes come in bursts (a drag; a maximise brings a new size
    // and a new state in either order): the place is read, and written, once
    // the window keeps still, when its state says what the size means.
    const auto moved = [this] {
        if (m_window && m_window->isVisible())
            m_settle.start();
    };
    connect(&window, &QWindow::xChanged, this, moved);
    connect(&window, &QWindow::yChanged, this, moved);
    connect(&window, &QWindow::widthChanged, this, moved);
    connect(&window, &QWindow::heightChanged, this, moved);
    connect(&window, &QWindow::windowStateChanged, this, moved);
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible || m_shown || !m_window)
            return;
        m_shown = true;
        // Showing a window (QWindow::show) makes it normal again.
        if (m_maximizeWhenShown)
            m_window->setWindowStates(Qt::WindowMaximized);
        m_maximizeWhenShown = false;
    });
}

void WindowPlacement::restore(QWindow& window) {
    if (!m_read) {
        m_read = true;
        if (!m_frame)
            m_frame = read();
        m_written = m_frame;
    }
    if (!m_frame)
        return;
    // The screen the window was on, when it is still there.
    QScreen* screen = QGuiApplication::screenAt(m_frame->normal.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    if (window.screen() != screen)
        window.setScreen(screen);
    // Made now, so that its decoration is known where the platform knows it before showing.
    window.create();
    const QRect place =
        fitted(m_frame->normal, screen->availableGeometry(), window.minimumSize(), window.frameMargins());
    window.setGeometry(place);
    m_normal = place;
    m_maximizeWhenShown = m_frame->maximized;
    if (m_frame->maximized)
        window.setWindowStates(Qt::WindowMaximized);
}

void WindowPlacement::capture() {
    if (!m_window || !m_shown || !m_window->isVisible())
        return;
    const Qt::WindowStates states = m_window->windowStates();
    if (states & (Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const bool maximized = states & Qt::WindowMaximized;
    if (!maximized)
        m_normal = m_window->geometry();
    // Maximised since the first start: its maximised place is all there is.
    m_frame = WindowFrame{m_normal.value_or(m_window->geometry()), maximized};
}

void WindowPlacement::save() {
    m_settle.stop();
    capture();
    if (!m_file || !m_frame || m_frame == m_written)
        return;
    TestDataIsolation::require(*m_file);
    // Owner-only like every file beside the store, whatever the umask.
    try {
        StoreFolderAccess::createPrivateFolder(QFileInfo(*m_file).absolutePath());
        StoreFileSystem::live()->writeFile(*m_file, encode(*m_frame));
    } catch (const std::exception& e) {
        qCWarning(lcLaunch) << "Couldn't keep the window's place in" << QDir::toNativeSeparators(*m_file) << ':'
                            << e.what();
        return;
    }
    m_written = m_frame;
}

std::optional<WindowFrame> WindowPlacement::read() const {
    if (!m_file)
        return std::nullopt;
    TestDataIsolation::require(*m_file);
    QFile file(*m_file);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;  // never placed
    std::optional<WindowFrame> frame = decode(file.readAll());
    if (!frame)
        qCWarning(lcLaunch) << "Ignored the window's place in" << QDir::toNativeSeparators(*m_file)
                            << "(not a place)";
    return frame;
}

QByteArray WindowPlacement::encode(const WindowFrame& frame) {
    Json root = Json::object();
    root["x"] = frame.normal.x();
    root["y"] = frame.normal.y();
    root["width"] = frame.normal.width();
    root["height"] = frame.normal.height();
    if (frame.maximized)
        root["maximized"] = true;
    return QByteArray::fromStdString(writeJson(root));
}

std::optional<WindowFrame> WindowPlacement::decode(const QByteArray& data) {
    Json root;
    try {
        root = parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    } catch (const JsonError&) {
        return std::nullopt;
    }
    if (!root.is_object())
        return std::nullopt;
    const std::optional<int> x = coordinate(root, "x", -kLargest);
    const std::optional<int> y = coordinate(root, "y", -kLargest);
    const std::optional<int> width = coordinate(root, "width", 1);
    const std::optional<int> height = coordinate(root, "height", 1);
    if (!x || !y || !width || !height)
        return std::nullopt;
    WindowFrame frame{QRect(*x, *y, *width, *height), false};
    if (const auto it = root.find("maximized"); it != root.end()) {
        if (!it->is_boolean())
            return std::nullopt;
        frame.maximized = it->get<bool>();
    }
    return frame;
}

QRect WindowPlacement::fitted(const QRect& client, const QRect& available, const QSize& minimum,
                              const QMargins& margins) {
    const QSize room = available.marginsRemoved(margins).size();
    const QSize size = client.size().expandedTo(minimum).boundedTo(room);
    const int left = available.left() + margins.left();
    const int top = available.top() + margins.top();
    const int x = std::clamp(client.x(), left, left + room.width() - size.width());
    const int y = std::clamp(client.y(), top, top + room.height() - size.height());
    return QRect(QPoint(x, y), size);
}

}  // namespace qiro
