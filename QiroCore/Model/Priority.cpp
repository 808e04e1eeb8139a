#include "QiroCore/Model/Priority.h"

namespace qiro {

QString label(Priority p) {
    return QStringLiteral("P") + QString::number(rawValue(p));
}

}  // namespace qiro
