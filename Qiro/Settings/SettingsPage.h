#pragma once
// The settings page's own work: the owner's instruction file, the login
// toggle (the value, the stored choice and the autostart entry), the store's
// subtask and reminder defaults, the Quick Add key's text, the weekday names
// of the first-day chooser and the Access section's lists. The display
// preferences it shows are `display`.
//
// Who uses it: SettingsView and its sections (QML, as `AppModel.settingsPage`),
// the shell (its hooks, the settings window's "openAtLogin" and Kiv's login
// tool through `changeOpenAtLogin`).
//
// Main thread only. Made by the application model and kept as long as it;
// the store and the display settings outlive it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class DisplaySettings;
class RunRouteState;
class Store;

class SettingsPage final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_MOC_INCLUDE("Qiro/Settings/DisplaySettings.h")
    Q_PROPERTY(qiro::DisplaySettings* display READ displayObject CONSTANT)
    // "Couldn't change the autostart entry." after a refused change; "" otherwise.
    Q_PROPERTY(QString openAtLoginError READ openAtLoginError NOTIFY openAtLoginErrorChanged)

public:
    // `viewPreferencesFile` names the instruction file beside it; none (a
    // launch measurement run): the instruction buttons do nothing. `route`
    // (the run routes, which outlive the page) tells the Access footer whether
    // a model key or a local model is in use.
    SettingsPage(Store& store, DisplaySettings& display, std::optional<QString> viewPreferencesFile,
                 const RunRouteState& route, QObject* parent);

    DisplaySettings& display() const { return m_display; }

    // The owner's instruction file: created with the default voice when
    // missing, then opened in the desktop's editor for it.
    Q_INVOKABLE void editTalkInstructions();
    Q_INVOKABLE void resetTalkInstructions();
    // How the shell opens a local file and shows a file failure.
    void setLocalFileOpener(std::function<bool(const QString& path)> open) { m_openLocalFile = std::move(open); }
    void setFileErrorPresenter(std::function<void(const QString& detail)> show) { m_showFileError = std::move(show); }

    // The login toggle: the value, the stored choice and the autostart entry;
    // a refused change puts both back to the real state with a message.
    Q_INVOKABLE void changeOpenAtLogin(bool on);
    // Registers or removes the entry; answers the real state after it.
    void setLoginItemHandler(std::function<bool(bool on)> apply) { m_applyLoginItem = std::move(apply); }
    // Writes one stored default ("openAtLogin"); none: the application's QSettings.
    void setStoredSetting(std::function<void(const QString& key, const QVariant& value)> write) {
        m_writeSetting = std::move(write);
    }
    const QString& openAtLoginError() const { return m_openAtLoginError; }

    Q_INVOKABLE bool resetSubtasks() const;
    Q_INVOKABLE void setResetSubtasks(bool on);
    Q_INVOKABLE bool remindersEnabled() const;
    Q_INVOKABLE void setRemindersEnabled(bool on);
    // The minutes field's commit: a whole number in the locale's digits; a
    // negative one stores 0, anything else changes nothing. The text to show.
    Q_INVOKABLE QString commitReminderMinutes(const QString& text);
    Q_INVOKABLE QString reminderMinutesText() const;
    // The Access section: [{id, name, color}] of the active projects, and
    // its footer lines.
    Q_INVOKABLE QVariantList accessProjects() const;
    Q_INVOKABLE QStringList accessFooterLines() const;
    // The Quick Add row's text: the shell's real binding.
    Q_INVOKABLE QString quickAddKeyText() const { return m_quickAddKeyText; }
    void setQuickAddKeyText(const QString& text) { m_quickAddKeyText = text; }
    // The full weekday names in the owner's language, Sunday first.
    Q_INVOKABLE QStringList weekdayNames() const;

Q_SIGNALS:
    void openAtLoginErrorChanged();

private:
    DisplaySettings* displayObject() const { return &m_display; }
    void showFileError(const QString& detail);
    void setOpenAtLoginError(const QString& text);

    Store& m_store;
    DisplaySettings& m_display;
    const std::optional<QString> m_viewPreferencesFile;
    const RunRouteState& m_route;
    std::function<bool(const QString&)> m_openLocalFile;
    std::function<void(const QString&)> m_showFileError;
    std::function<bool(bool)> m_applyLoginItem;
    std::function<void(const QString&, const QVariant&)> m_writeSetting;
    QString m_openAtLoginError;
    QString m_quickAddKeyText = QStringLiteral("Alt+Space");
};

}  // namespace qiro
