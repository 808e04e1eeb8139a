// The tray icon through Qt Labs Platform's SystemTrayIcon. On Linux the
// platform theme backs it with a StatusNotifierItem on the session bus when a
// StatusNotifierWatcher (the desktop's tray host) is registered; without one
// `available` stays false and the program behaves as a plain windowed one.
// The watcher is looked for first: Qt Labs Platform prints errors to the
// terminal when it is asked for an icon no desktop can show.
// The QML lives in qml/shell/TrayMenu.qml; this class only wires it up.

#include "Qiro/Platform/TrayIcon.h"

#include "QiroCore/Foundation/Logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

namespace qiro {

namespace {

const char* const kTrayUrl = "qrc:/qt/qml/Qiro/qml/shell/TrayMenu.qml";

class LabsTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    bool show(QQmlEngine& engine) override {
        if (m_tray)
            return isShown();
        if (!trayHostListens()) {
            qCInfo(lcGeneral) << "No tray host on this desktop; closing the window quits Qiro";
            return false;
        }
        QQmlComponent component(&engine, QUrl(QString::fromLatin1(kTrayUrl)), QQmlComponent::PreferSynchronous);
        QObject* tray = component.isReady() ? component.createWithInitialProperties(
                                                  {{QStringLiteral("connectionName"), m_connectionName}})
                                            : nullptr;
        if (!tray) {
            qCWarning(lcGeneral) << "The tray icon couldn't be made:" << component.errorString();
            return false;
        }
        m_tray.reset(tray);
        connect(tray, SIGNAL(quickAddChosen()), this, SIGNAL(quickAddChosen()));
        connect(tray, SIGNAL(showChosen()), this, SIGNAL(showChosen()));
        connect(tray, SIGNAL(quitChosen()), this, SIGNAL(quitChosen()));
        if (!isShown())
            qCInfo(lcGeneral) << "The desktop didn't take the tray icon; closing the window quits Qiro";
        return isShown();
    }

    bool isShown() const override { return m_tray && m_tray->property("available").toBool(); }

    void setConnectionName(const QString& name) override {
        m_connectionName = name;
        if (m_tray)
            m_tray->setProperty("connectionName", name);
    }

private:
    static bool trayHostListens() {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && bus.interface() &&
               bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
    }

    std::unique_ptr<QObject> m_tray;
    QString m_connectionName;
};

}  // namespace

std::unique_ptr<TrayIcon> TrayIcon::createDefault() {
    return std::make_unique<LabsTrayIcon>();
}

}  // namespace qiro

#include "LabsTrayIcon.moc"
