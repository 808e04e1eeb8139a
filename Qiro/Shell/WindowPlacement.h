#pragma once
// Where the main window was, kept across launches as a desktop app keeps it:
// the window's size and position while it is neither maximised nor full
// screen, and whether it was maximised. The side pane's width follows from
// the window's width (ShellLayout), so it comes back with it.
//
// The record is one small JSON object in the file beside the view
// preferences ("store.views.json" -> "store.views.window.json"):
//   {"x": 120, "y": 80, "width": 1280, "height": 800, "maximized": true}
// ("maximized" only when true). A missing, unreadable or malformed file, or
// one with a value of the wrong type, leaves the window where Qt puts it.
//
// Restoring fits the saved frame onto the screen it was on, or the window's
// own screen when that one is gone: never larger than the screen's available
// area, never smaller than the window's minimum, and moved wholly onto it.
// A window that was never placed keeps its first-start size.
//
// The place is taken a moment after the window stops moving, resizing or
// changing state (kSettleMs), and written then (so a crash loses at most that
// moment), and whenever `save` is called (quitting, closing to the tray).
// The place to come back to from maximised is the last one taken while the
// window was neither maximised nor full screen. Writing is atomic; a failed
// write is logged and the previous file stays.
//
// Main thread.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <optional>

class QWindow;

namespace qiro {

struct WindowFrame {
    QRect normal;            // the window without its decoration, not maximised
    bool maximized = false;

    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

class WindowPlacement final : public QObject {
    Q_OBJECT

public:
    // How long the window must keep still before its place is written.
    static constexpr int kSettleMs = 800;

    // `file` none keeps nothing (a launch measurement run).
    explicit WindowPlacement(std::optional<QString> file, QObject* parent = nullptr);
    ~WindowPlacement() override;

    // The placement file beside a view-preferences file; none without one.
    static std::optional<QString> fileFor(const std::optional<QString>& viewPreferencesFile);

    // Puts `window` where it was (the last place this process saw, else the
    // file's) before it is first shown, then follows its moves and resizes.
    void attach(QWindow& window);
    // Writes the place now when it changed since the last write.
    void save();

    // The last place seen or read; none when the window was never placed.
    std::optional<WindowFrame> frame() const { return m_frame; }

    // The record's JSON text, and back (none when it is not a whole record).
    static QByteArray encode(const WindowFrame& frame);
    static std::optional<WindowFrame> decode(const QByteArray& data);
    // The window `client` (without its decoration) moved and sized so that
    // it and the decoration around it (`margins`) lie within `available`;
    // at least `minimum` large unless the area itself is smaller.
    static QRect fitted(const QRect& client, const QRect& available, const QSize& minimum, const QMargins& margins);

private:
    void restore(QWindow& window);
    // Takes the window's place into `m_frame` (not while full screen or
    // minimised, whose place is not kept).
    void capture();
    std::optional<WindowFrame> read() const;

    std::optional<QString> m_file;
    QPointer<QWindow> m_window;
    std::optional<WindowFrame> m_frame;    // what a save writes
    std::optional<WindowFrame> m_written;  // what the file holds
    std::optional<QRect> m_normal;         // the last place taken neither maximised nor full screen
    bool m_read = false;
    bool m_shown = false;                  // the window has been on screen
    bool m_maximizeWhenShown = false;
    QTimer m_settle;
};

}  // namespace qiro
