#include "Qiro/AccountMenu/AccountTexts.h"

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Plural.h"

#include <QCoreApplication>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>


namespace qiro {

QString AccountConnection::line() const {
    if (!offline)
        return QStringLiteral("Not connected");
    QStringList parts;
    if (provider)
        parts << *provider;
    if (model)
        parts << *model;
    parts << (*offline ? QStringLiteral("offline") : QStringLiteral("connected"));
    return parts.join(QStringLiteral(" · "));
}

QString AccountConnection::stateName() const {
    if (!offline)
        return QStringLiteral("none");
    return *offline ? QStringLiteral("offline") : QStringLiteral("connected");
}

namespace AccountTexts {

QString userNameFrom(const QString& gecos, const QString& login) {
    const QString full = gecos.section(u',', 0, 0).trimmed();
    return full.isEmpty() ? login.trimmed() : full;
}

const QString& accountUserName() {
    static const QString name = [] {
        const passwd* entry = ::getpwuid(::getuid());
        if (!entry)
            return QString();
        return userNameFrom(QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : ""),
                            QString::fromLocal8Bit(entry->pw_name ? entry->pw_name : ""));
    }();
    return name;
}

QString avatarInitial(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("?");
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

QString todayProgressText(std::int64_t done, std::int64_t total) {
    if (total == 0)
        return QStringLiteral("Nothing due today");
    return QStringLiteral("%1 of %2 done today").arg(plural::number(done), plural::number(total));
}

QString shortModelName(const QString& id) {
    const QStringList slashParts = id.split(u'/', Qt::SkipEmptyParts);
    const QString name = slashParts.isEmpty() ? id : slashParts.last();
    if (name.startsWith(QLatin1String("claude-"))) {
        const QStringList words = name.mid(7).split(u'-', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            return words.first().left(1).toUpper() + words.first().mid(1);
    }
    const QStringList colonParts = name.split(u':', Qt::SkipEmptyParts);
    return colonParts.isEmpty() ? name : colonParts.first();
}

QString spendText(std::int64_t micros) {
    if (micros >= 1 && micros <= 4999)
        return QStringLiteral("Under $0.01");
    // QString::number is "%.2f" under the C locale, whatever LC_NUMERIC says.
    return QStringLiteral("$") + QString::number(static_cast<double>(micros) / 1'000'000.0, 'f', 2);
}

QString spentInMonthText(Instant date, const CivilCalendar& calendar) {
    return QStringLiteral("Spent in ") + formatDate(date, calendar, u"MMMM", u"MMMM");
}

std::optional<QString> appVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? std::nullopt : std::optional<QString>(version);
}

}  // namespace AccountTexts

}  // namespace qiro
