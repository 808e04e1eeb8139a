#include "Qiro/Talk/TalkToolPermissions.h"

namespace qiro::TalkToolPermissions {

const QString& askExplicitlyText() {
    static const QString text = QStringLiteral("Please ask explicitly for that change.");
    return text;
}

}  // namespace qiro::TalkToolPermissions
