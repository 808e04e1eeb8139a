#include "Qiro/Model/DisplayTokens.h"

#include "Qiro/Model/AppModel.h"
#include "QiroDesign/Tokens.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

#include <array>

namespace qiro {

namespace {

// Until the tokens can follow the desktop themselves, "System" takes the
// platform palette's guess: a dark window colour means a dark scheme.
bool desktopLooksDark() {
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace

double textScaleForStep(int step) {
    static constexpr std::array<double, 4> kFactors{1.0, 1.1, 1.2, 1.3};
    if (step < 0 || step >= static_cast<int>(kFactors.size()))
        return 1.0;
    return kFactors[static_cast<std::size_t>(step)];
}

void forwardDisplayToTokens(const AppModel& model, Tokens& tokens) {
    // The landed tokens know only light and dark; the text scale reaches the
    // views through AppModel.textSizeStep until the tokens carry `textScale`.
    switch (model.appearance()) {
    case AppAppearance::light:
        tokens.setDark(false);
        break;
    case AppAppearance::dark:
        tokens.setDark(true);
        break;
    case AppAppearance::system:
        tokens.setDark(desktopLooksDark());
        break;
    }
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
