#include "QiroDesign/Platform/linux/PortalAppearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QLoggingCategory>

namespace qiro {

namespace {

Q_LOGGING_CATEGORY(lcAppearance, "com.fernwick.qiro.design")

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kContrast = QStringLiteral("contrast");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");

// The portal answers long before this; a hung one must not hold the first frame.
constexpr int kFirstReadTimeoutMs = 300;

// Read answers a variant inside a variant; ReadOne and SettingChanged one.
QVariant unwrap(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, QObject* parent)
    : DesktopAppearance(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected())
        return;
    // The slot takes the whole message: a slot with typed arguments is
    // refused until QtDBus has registered its own types, which may be later.
    if (!m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interface),
                       QStringLiteral("SettingChanged"), this, SLOT(onSettingChanged(QDBusMessage))))
        qCInfo(lcAppearance) << "Can't follow the desktop's appearance:" << m_bus.lastError().message();
    // No portal (or none answering in time): leave the rest unasked.
    if (!readInitial(kAppearance, kColorScheme))
        return;
    readInitial(kAppearance, kContrast);
    readInitial(kGnomeInterface, kAnimations);
}

bool PortalAppearance::sessionBusAvailable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // libdbus's default address when the variable is unset.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool PortalAppearance::readInitial(const QString& ns, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interface),
                                                       m_useRead ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << ns << key;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kFirstReadTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        apply(ns, key, unwrap(reply.arguments().constFirst()));
        return true;
    }
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") && !m_useRead) {
        m_useRead = true;
        return readInitial(ns, key);
    }
    if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
        // Too slow for the first frame; take the answer when it comes.
        QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ns, key](QDBusPendingCallWatcher* w) {
            const QDBusMessage late = w->reply();
            if (late.type() == QDBusMessage::ReplyMessage && !late.arguments().isEmpty())
                apply(ns, key, unwrap(late.arguments().constFirst()));
            w->deleteLater();
        });
        return true;
    }
    // A namespace or key the desktop does not offer ("NotFound") is normal.
    if (!error.startsWith(QLatin1String("org.freedesktop.portal.Error")))
        qCInfo(lcAppearance) << "Desktop appearance not available:" << error << reply.errorMessage();
    return !error.startsWith(QLatin1String("org.freedesktop.DBus.Error"));
}

void PortalAppearance::onSettingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3)
        return;
    apply(arguments[0].toString(), arguments[1].toString(), unwrap(arguments[2]));
}

void PortalAppearance::apply(const QString& ns, const QString& key, const QVariant& value) {
    bool ok = false;
    if (ns == kAppearance && key == kColorScheme) {
        const uint scheme = value.toUInt(&ok);
        setColorScheme(!ok ? ColorScheme::NoPreference
                       : scheme == 1 ? ColorScheme::Dark
                       : scheme == 2 ? ColorScheme::Light
                                     : ColorScheme::NoPreference);
    } else if (ns == kAppearance && key == kContrast) {
        const uint contrast = value.toUInt(&ok);
        setHighContrast(ok ? std::optional<bool>(contrast == 1) : std::nullopt);
    } else if (ns == kGnomeInterface && key == kAnimations) {
        if (value.metaType() == QMetaType::fromType<bool>())
            setReduceMotion(!value.toBool());
    }
}

}  // namespace qiro
