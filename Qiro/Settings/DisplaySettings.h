#pragma once
// The display preferences: the appearance (System, Light, Dark), the
// text-size step (0 to 3), the first day of the week (0 follows the system,
// 1 to 7 are Sunday to Saturday) and whether Qiro opens at login.
//
// Who uses it: the settings page and the main menu's text-size items (QML,
// as `AppModel.settingsPage.display`), the shell's menu commands, the design
// tokens (DisplayTokens), the projector's display calendar and view-preference
// saves, the list views that redraw when weeks start elsewhere, and Kiv's
// settings tools and their Undo.
//
// Each setter notifies only on a real change. The `...Preference` changes
// are the owner's: clamped, then saved with the view preferences
// (`preferenceChosen`), also when nothing changed. Opening at login is stored and applied to the
// desktop by the settings page; here it is only the value.
//
// Main thread only. Made by the application model and kept as long as it.

#include "Qiro/Roles/DisplayControls.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class DisplaySettings final : public QObject, public DisplayControls {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    // "System", "Light", "Dark"
    Q_PROPERTY(QString appearance READ appearanceName WRITE setAppearanceName NOTIFY appearanceChanged)
    Q_PROPERTY(int textSizeStep READ textSizeStep WRITE setTextSizeStep NOTIFY textSizeStepChanged)
    Q_PROPERTY(int firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek NOTIFY firstDayOfWeekChanged)
    Q_PROPERTY(bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY openAtLoginChanged)

public:
    explicit DisplaySettings(QObject* parent);

    // The stored "openAtLogin" choice: on unless a Boolean (or the text
    // "false" QSettings' native format reads back) says otherwise.
    static bool openAtLoginFromStored(const QVariant& stored);

    AppAppearance appearance() const override { return m_appearance; }
    void setAppearance(AppAppearance appearance);
    int textSizeStep() const override { return m_textSizeStep; }
    void setTextSizeStep(int step);
    int firstDayOfWeek() const override { return m_firstDayOfWeek; }
    void setFirstDayOfWeek(int day);
    bool openAtLogin() const override { return m_openAtLogin; }
    void setOpenAtLogin(bool open) override;

    // Changes any of the three display preferences (text size clamped to 0-3,
    // a first day outside 1-7 becomes 0) and saves, also when nothing changed.
    void setDisplayPreferences(std::optional<AppAppearance> appearance, std::optional<int> textSizeStep = std::nullopt,
                               std::optional<int> firstDayOfWeek = std::nullopt) override;
    // The menu's Larger, Smaller and Actual Size: the step wanted (clamped to 0-3).
    Q_INVOKABLE void setTextSizePreference(int step) { setDisplayPreferences(std::nullopt, step); }
    // "System", "Light" or "Dark"; another word changes nothing.
    Q_INVOKABLE void setAppearancePreference(const QString& appearance);
    // First day of week: 0 follows the system, 1 to 7 are Sunday to Saturday.
    Q_INVOKABLE void setFirstDayPreference(int day) { setDisplayPreferences(std::nullopt, std::nullopt, day); }

Q_SIGNALS:
    void appearanceChanged();
    void textSizeStepChanged();
    void firstDayOfWeekChanged();
    void openAtLoginChanged();
    // The owner chose a display preference: it is saved with the view preferences.
    void preferenceChosen();

private:
    QString appearanceName() const { return rawValue(m_appearance); }
    void setAppearanceName(const QString& name);

    AppAppearance m_appearance = AppAppearance::system;
    int m_textSizeStep = 0;
    int m_firstDayOfWeek = 0;
    bool m_openAtLogin = true;
};

}  // namespace qiro
