#pragma once
// The dialog's modal form: a small window, application-modal and transient
// for the window it is asked over, centred on that window and kept on its
// screen, that blocks the caller in a nested event loop (like QDialog::exec)
// until a button or Escape answers. The answer is the index of the pressed
// title (0 for Escape, Return or closing the window).
//
// Main thread only. In QML, `KivModal.run(title, detail, titles)` asks over
// the window that has the focus.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QStringList>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;

namespace qiro {

class KivModal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    ~KivModal() override;

    // Shows the dialog over `over` (null: the focus window, else centred on
    // the primary screen) and returns the answer. 0 when the panel cannot be
    // made (logged).
    static int run(QQmlEngine& engine, QWindow* over, const QString& title, const QString& detail,
                   const QStringList& buttonTitles);

    // Where a window of `size` goes: centred over `over` (a null rectangle:
    // centred on `screen`), then moved as little as needed to lie inside
    // `screen`; a window larger than the screen keeps its top-left corner on it.
    static QPoint centredPosition(const QRect& over, const QSize& size, const QRect& screen);

    Q_INVOKABLE int run(const QString& title, const QString& detail, const QStringList& buttonTitles);

    // What work in progress shows: a line saying what is being done, how far
    // it got (0 to 1; below 0 when that is not known) and whether it may still
    // be cancelled; `done` once it has ended.
    struct Progress {
        QString detail;
        double fraction = -1;
        bool cancellable = true;
        bool done = false;
    };
    // Waits for work that runs elsewhere, in a nested event loop: `poll` is
    // asked every few milliseconds. Work that ends within `quietMs` shows
    // nothing; after that a panel over `over` (as `run` places it) shows the
    // title and `poll`'s progress, with Cancel while the work may stop. True
    // when the work was done; false when the owner cancelled (Cancel, Escape,
    // closing the panel) first.
    static bool runProgress(QQmlEngine& engine, QWindow* over, const QString& title,
                            const std::function<Progress()>& poll, int quietMs = 300);

    // Lets go of the panels kept for the next use (not one that is open):
    // their windows and graphics go until a panel is asked for again.
    static void releaseKeptPanels(QQmlEngine& engine);

Q_SIGNALS:
    // The panel is on screen (tests answer it from here).
    void shown(QWindow* panel);
    // A progress panel is on screen.
    void progressShown(QWindow* panel);

private:
    static KivModal* signalSource(QQmlEngine& engine);

    // The engine's panel of each kind, made at its first use and kept hidden
    // between uses: a new window starts a render thread and a graphics
    // context, and the main thread waits for its first frame (a quarter of a
    // second with software OpenGL), while a window shown again draws at once.
    // A panel asked for while its own is open is made for that use only.
    enum class Kind { question, progress };
    struct KeptPanel {
        QPointer<QQuickWindow> window;
        bool inUse = false;
    };
    // The panel to show, with `properties` set; `own` holds one made for
    // this use only.
    static QQuickWindow* takePanel(QQmlEngine& engine, Kind kind, const QVariantMap& properties,
                                   std::unique_ptr<QObject>& own);
    static void returnPanel(QQmlEngine& engine, Kind kind, QQuickWindow* panel);

    KeptPanel m_question;
    KeptPanel m_progress;
};

}  // namespace qiro
