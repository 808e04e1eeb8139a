#include "QiroCore/Persistence/StoreFormatDates.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace qiro::StoreFormat {

Json encodeDate(Instant date) { return date.secondsSince2001; }

Instant decodeDate(const Json& value, const std::string& path) {
    if (value.is_number()) return Instant{value.get<double>()};
    const QString text = jsonString(value, path);  // throws the type error
    static const QRegularExpression internetDateTime(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(Z|([+-])(\\d{2}):?(\\d{2}))$"));
    const QRegularExpressionMatch match = internetDateTime.match(text);
    if (match.hasMatch()) {
        const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        int offset = 0;
        if (match.captured(7) != QLatin1String("Z")) {
            offset = match.captured(9).toInt() * 3600 + match.captured(10).toInt() * 60;
            if (match.captured(8) == QLatin1String("-")) offset = -offset;
        }
        if (day.isValid() && time.isValid() && std::abs(offset) < 24 * 3600) {
            const QDateTime wall(day, time, Qt::UTC);
            return Instant::fromUnix(static_cast<double>(wall.toSecsSinceEpoch() - offset));
        }
    }
    throw JsonError(path, "Bad date " + text.toStdString());
}

}  // namespace qiro::StoreFormat
