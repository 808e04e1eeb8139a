#include "Qiro/Talk/TalkToolPermissions.h"

#include "QiroCore/Assistant/TalkPermissions.h"

namespace qiro::TalkToolPermissions {

Permission permission(AppCommandRegistry::Action action, const QString& words) {
    if (TalkPermissions::ownerAsked(action, words))
        return Permission::granted;
    // A confirmation or cancel only ever comes from the owner's words.
    using Action = AppCommandRegistry::Action;
    if (action == Action::confirm || action == Action::cancel || action == Action::undo || action == Action::redo)
        return Permission::refused;
    return TalkPermissions::requiresOwnWords(action) ? Permission::heldForYes : Permission::refused;
}

const QString& askExplicitlyText() {
    static const QString text = QStringLiteral("Please ask explicitly for that change.");
    return text;
}

}  // namespace qiro::TalkToolPermissions
