#include "Qiro/Model/DisplayTokens.h"

#include "Qiro/Model/AppModel.h"
#include "QiroDesign/Tokens.h"

#include <QPointer>


namespace qiro {

void forwardDisplayToTokens(const AppModel& model, Tokens& tokens) {
    // With System the tokens follow the desktop themselves.
    switch (model.appearance()) {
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
    tokens.setTextScale(textScaleForStep(model.textSizeStep()));
}

void followDisplayPreferences(AppModel& model, Tokens& tokens) {
    forwardDisplayToTokens(model, tokens);
    QPointer<Tokens> target(&tokens);
    const auto forward = [&model, target] {
        if (target)
            forwardDisplayToTokens(model, *target);
    };
    QObject::connect(&model, &AppModel::appearanceChanged, &tokens, forward);
    QObject::connect(&model, &AppModel::textSizeStepChanged, &tokens, forward);
}

}  // namespace qiro
