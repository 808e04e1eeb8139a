#pragma once
// The desktop the journeys run Qiro on: an X server of their own (Xvfb, GLX
// through Mesa), a private session bus on which the accessibility bus is
// started on demand, and the X connection the journeys type, click and take
// pictures through (XTEST events, as a real keyboard and mouse send them).
// No window manager: a window is where its program puts it, and the keyboard
// goes to the window under the pointer or the one that took the focus.
//
// One desktop for the whole program; made once by `shared()`, torn down at exit.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>

typedef struct _XDisplay Display;

namespace qiro::e2e {

// Makes `process` end with the journeys' own process, however that ends
// (a ctest timeout included): nothing it starts outlives it.
void endWithThisProcess(QProcess& process);

class Desktop {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    // Starts the desktop on first use; null when it could not be started (see `problem`).
    static Desktop* shared();
    static QString problem();
    static void shutDown();

    ~Desktop();

    QString display() const { return m_display; }
    QString sessionBus() const { return m_bus; }

    // Pointer and keyboard.
    void moveTo(QPoint point);
    void click(QPoint point, int button = 1);
    // A click with keys held, e.g. {"Control_L"} (X keysym names).
    void clickWith(QPoint point, std::initializer_list<const char*> modifiers);
    void doubleClick(QPoint point);
    // A button held down at a point, and let go (a drag moves between them).
    void press(QPoint point, int button = 1);
    void release(QPoint point, int button = 1);
    // A key with modifiers, e.g. key("Delete"), key("q", {"Control_L"}): X keysym names.
    void key(const char* keysym, std::initializer_list<const char*> modifiers = {});
    // Types text made of printable ASCII, with Shift where the layout needs it.
    void type(const QString& text);

    // The whole screen.
    QImage grab();
    // Saves the screen as "<name>.png" in QIRO_SHOTS_DIR when that is set.
    void shoot(const QString& name);

    // Moves and resizes a top-level window as a window manager would.
    void placeWindow(unsigned long window, const QRect& frame);
    // The top-level window whose title is `title`, or 0.
    unsigned long findWindow(const QString& title);
    // A window's place on the screen (without decoration), or an empty rectangle.
    QRect windowFrame(unsigned long window);

private:
    Desktop() = default;
    bool start();
    void sync();
    void keyEvent(unsigned long keysym, bool press);
    bool needsShift(unsigned long keysym);

    QProcess m_server;
    QProcess m_busDaemon;
    QTemporaryDir m_runtime;
    QString m_display;
    QString m_bus;
    Display* m_x = nullptr;
};

}  // namespace qiro::e2e
