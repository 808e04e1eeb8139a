#include "QiroCore/Foundation/Instant.h"

#include <cmath>

namespace qiro {

Instant Instant::fromDateTime(const QDateTime& dt) {
    return fromUnix(static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Instant::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(unixSeconds() * 1000.0)), Qt::UTC);
}

QString Instant::isoString() const {
    const QDateTime dt = toDateTime();
    return dt.time().msec() == 0 ? dt.toString(Qt::ISODate) : dt.toString(Qt::ISODateWithMs);
}

}  // namespace qiro
