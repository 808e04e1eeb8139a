#include "Qiro/Settings/DisplaySettings.h"

#include "Qiro/Base/ObservedField.h"

#include <algorithm>

namespace qiro {

DisplaySettings::DisplaySettings(QObject* parent) : QObject(parent) {}

bool DisplaySettings::openAtLoginFromStored(const QVariant& stored) {
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // QSettings' native format reads a stored Boolean back as the text "true"/"false".
    return !(stored.typeId() == QMetaType::QString && stored.toString() == QLatin1String("false"));
}

void DisplaySettings::setAppearance(AppAppearance appearance) {
    assignObserved(*this, m_appearance, appearance, &DisplaySettings::appearanceChanged);
}

void DisplaySettings::setAppearanceName(const QString& name) {
    if (const std::optional<AppAppearance> a = appearanceFromRaw(name))
        setAppearance(*a);
}

void DisplaySettings::setTextSizeStep(int step) {
    assignObserved(*this, m_textSizeStep, step, &DisplaySettings::textSizeStepChanged);
}

void DisplaySettings::setFirstDayOfWeek(int day) {
    assignObserved(*this, m_firstDayOfWeek, day, &DisplaySettings::firstDayOfWeekChanged);
}

void DisplaySettings::setOpenAtLogin(bool open) {
    assignObserved(*this, m_openAtLogin, open, &DisplaySettings::openAtLoginChanged);
}

void DisplaySettings::setDisplayPreferences(std::optional<AppAppearance> appearance, std::optional<int> textSizeStep,
                                            std::optional<int> firstDayOfWeek) {
    if (appearance)
        setAppearance(*appearance);
    if (textSizeStep)
        setTextSizeStep(std::clamp(*textSizeStep, 0, 3));
    if (firstDayOfWeek)
        setFirstDayOfWeek(*firstDayOfWeek >= 1 && *firstDayOfWeek <= 7 ? *firstDayOfWeek : 0);
    Q_EMIT preferenceChosen();
}

void DisplaySettings::setAppearancePreference(const QString& appearance) {
    if (const std::optional<AppAppearance> a = appearanceFromRaw(appearance))
        setDisplayPreferences(*a);
}

}  // namespace qiro
