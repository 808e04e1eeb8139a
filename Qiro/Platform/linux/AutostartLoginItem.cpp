// The login item as an XDG autostart entry (Desktop Application Autostart
// Specification): a .desktop file in $XDG_CONFIG_HOME/autostart, which every
// freedesktop session starts at login. The entry names this program by its
// absolute path, so a moved build counts as not registered and is rewritten.

#include "Qiro/Platform/LoginItem.h"

#include "QiroCore/Foundation/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qiro {

namespace {

QString configHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Exec= quoting of the Desktop Entry Specification: the path in double quotes
// with the reserved characters escaped.
QString quotedExec(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return QStringLiteral("\"%1\"").arg(quoted).replace(u'%', QStringLiteral("%%"));
}

class AutostartLoginItem final : public LoginItem {
public:
    bool isRegistered() const override {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) && file.readAll() == contents();
    }

    bool setRegistered(bool on) override {
        if (!on) {
            if (QFile::exists(path()) && !QFile::remove(path()))
                qCWarning(lcGeneral) << "Couldn't remove" << path();
            return !QFile::exists(path());
        }
        if (!QDir().mkpath(QFileInfo(path()).path())) {
            qCWarning(lcGeneral) << "Couldn't make the autostart folder for" << path();
            return false;
        }
        QSaveFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(contents()) != contents().size() || !file.commit()) {
            qCWarning(lcGeneral) << "Couldn't write" << path() << file.errorString();
            return false;
        }
        return isRegistered();
    }

private:
    static QString path() { return configHome() + QStringLiteral("/autostart/com.fernwick.qiro.desktop"); }

    static QByteArray contents() {
        const QString exec = quotedExec(QCoreApplication::applicationFilePath());
        return QStringLiteral(
                   "[Desktop Entry]\n"
                   "Type=Application\n"
                   "Name=Qiro\n"
                   "Comment=Open Qiro at login\n"
                   "Exec=%1 --background\n"
                   "Icon=com.fernwick.qiro\n"
                   "Terminal=false\n"
                   "NoDisplay=true\n"
                   "X-GNOME-Autostart-enabled=true\n")
            .arg(exec)
            .toUtf8();
    }
};

}  // namespace

std::unique_ptr<LoginItem> LoginItem::createDefault() {
    return std::make_unique<AutostartLoginItem>();
}

}  // namespace qiro
