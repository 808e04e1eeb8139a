#include "Qiro/Text/Counted.h"

#include "QiroCore/Foundation/Plural.h"

namespace qiro {

QString Counted::text(qint64 count, const QString& one, const QString& other) const {
    return plural::counted(count, one, other);
}

QString Counted::number(qint64 count) const {
    return plural::number(count);
}

}  // namespace qiro
