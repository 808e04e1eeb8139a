#include "Qiro/Settings/DisplayTokens.h"

#include "Qiro/Settings/DisplaySettings.h"
#include "QiroDesign/Tokens.h"

#include <QPointer>


namespace qiro {

void forwardDisplayToTokens(const DisplaySettings& display, Tokens& tokens) {
    // With System the tokens follow the desktop themselves.
    switch (display.appearance()) {
    case AppAppearance::light:
        tokens.setAppearance(Tokens::Appearance::Light);
        break;
    case AppAppearance::dark:
        tokens.setAppearance(Tokens::Appearance::Dark);
        break;
    case AppAppearance::system:
        tokens.setAppearance(Tokens::Appearance::System);
        break;
    }
    tokens.setTextScale(textScaleForStep(display.textSizeStep()));
}

void followDisplayPreferences(DisplaySettings& display, Tokens& tokens) {
    forwardDisplayToTokens(display, tokens);
    QPointer<Tokens> target(&tokens);
    const auto forward = [&display, target] {
        if (target)
            forwardDisplayToTokens(display, *target);
    };
    QObject::connect(&display, &DisplaySettings::appearanceChanged, &tokens, forward);
    QObject::connect(&display, &DisplaySettings::textSizeStepChanged, &tokens, forward);
}

}  // namespace qiro
