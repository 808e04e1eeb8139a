#pragma once
// The icon in the desktop's tray (status notifier area) with its menu: Quick
// Add, Show Qiro, the current connection's name, Quit. While it is shown,
// closing the main window only hides it.
//
// Main thread.

#include <QObject>
#include <QString>

#include <memory>

class QQmlEngine;

namespace qiro {

class TrayIcon : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Puts the icon up, its menu made in `engine`. Returns whether the desktop
    // shows it (false where no tray host listens when the icon is made; a host
    // that starts later is not noticed). Call once.
    virtual bool show(QQmlEngine& engine) = 0;
    virtual bool isShown() const = 0;
    // The connection line of the menu; empty hides it.
    virtual void setConnectionName(const QString& name) = 0;

    // Qt Labs Platform's SystemTrayIcon (StatusNotifierItem over D-Bus).
    static std::unique_ptr<TrayIcon> createDefault();

Q_SIGNALS:
    void quickAddChosen();
    void showChosen();
    void quitChosen();
};

}  // namespace qiro
