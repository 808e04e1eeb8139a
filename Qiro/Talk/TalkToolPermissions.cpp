#include "Qiro/Talk/TalkToolPermissions.h"

#include "QiroCore/Assistant/TalkPermissions.h"

namespace qiro::TalkToolPermissions {

Permission permission(AppCommandRegistry::Action action, const QString& words, Source source) {
    using Action = AppCommandRegistry::Action;
    const bool control = AppCommandRegistry::isOwnerOnly(action) || action == Action::cancel ||
                         action == Action::undo || action == Action::redo;
    if (source == Source::runOutcome) {
        // A confirmation or an Undo never comes out of a run.
        if (control)
            return Permission::refused;
        const bool asked = TalkPermissions::ownerAsked(action, words) &&
                           TalkPermissions::wordsAskFor(action, TalkPermissions::withoutQuotedNames(words));
        return asked ? Permission::granted : Permission::heldForYes;
    }
    if (TalkPermissions::ownerAsked(action, words))
        return Permission::granted;
    // A confirmation or cancel only ever comes from the owner's words.
    if (control)
        return Permission::refused;
    return TalkPermissions::requiresOwnWords(action) ? Permission::heldForYes : Permission::refused;
}

const QString& askExplicitlyText() {
    static const QString text = QStringLiteral("Please ask explicitly for that change.");
    return text;
}

}  // namespace qiro::TalkToolPermissions
