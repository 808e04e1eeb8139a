// The login item as an XDG autostart entry (Desktop Application Autostart
// Specification): a .desktop file in $XDG_CONFIG_HOME/autostart, which every
// freedesktop session starts at login. The entry names this program by its
// absolute path, so a moved build counts as not registered and is rewritten.

#include "Qiro/Platform/LoginItem.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        // The entry runs its Exec= line at the owner's next login: only the
        // owner may change it, whatever the umask. Folders made on the way
        // (the config folder itself on a fresh account) are the owner's too.
        try {
            StoreFolderAccess::createPrivateFolder(QFileInfo(path()).path());
            StoreFileSystem::live()->writeFile(path(), contents());
        } catch (const std::exception& e) {
            qCWarning(lcGeneral) << "Couldn't write" << path() << e.what();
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
