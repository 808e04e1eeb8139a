// The settings page's changes: the instruction file, opening at login, the
// reminder defaults, and the Access section's lists.

#include "Qiro/Settings/SettingsPage.h"

#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Base/Hooks.h"
#include "Qiro/Roles/RunRouteState.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Store.h"

#include <QDesktopServices>
#include <algorithm>
#include <exception>
#include <QLocale>
#include <QSettings>
#include <QUrl>
#include <QVariantMap>

namespace qiro {

namespace {

const QString kLoginRefused = QStringLiteral("Couldn't change the autostart entry.");

// One sentence for the owner of what went wrong with the voice file.
QString voiceFileProblem(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.userMessage();
    } catch (const TalkIntent::Failure&) {
        return QStringLiteral("The file talk-instructions.md is larger than 32,000 bytes or isn't UTF-8 text.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("The file talk-instructions.md couldn't be opened.");
    }
}

}  // namespace

SettingsPage::SettingsPage(Store& store, DisplaySettings& display, std::optional<QString> viewPreferencesFile,
                           const RunRouteState& route, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_display(display),
      m_viewPreferencesFile(std::move(viewPreferencesFile)),
      m_route(route) {}

void SettingsPage::showFileError(const QString& detail) {
    callHook(m_showFileError, detail);
}

// MARK: The instruction file

void SettingsPage::editTalkInstructions() {
    if (!m_viewPreferencesFile)
        return;
    const QString file = TalkInstructions::voiceFileFor(*m_viewPreferencesFile);
    try {
        // Creates the file when missing; refuses one a request would refuse.
        TalkInstructions::readVoicePreferences(file);
    } catch (...) {
        showFileError(voiceFileProblem(std::current_exception()));
        return;
    }
    // A file this program made, opened by path: never a link from text.
    const bool opened = m_openLocalFile ? m_openLocalFile(file) : QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    if (!opened)
        showFileError(QStringLiteral("No application could open talk-instructions.md."));
}

void SettingsPage::resetTalkInstructions() {
    if (!m_viewPreferencesFile)
        return;
    try {
        TalkInstructions::writeDefaultVoicePreferences(TalkInstructions::voiceFileFor(*m_viewPreferencesFile));
    } catch (...) {
        showFileError(voiceFileProblem(std::current_exception()));
    }
}

// MARK: Open at login

void SettingsPage::changeOpenAtLogin(bool on) {
    const auto write = [this](bool value) {
        if (m_writeSetting)
            m_writeSetting(QStringLiteral("openAtLogin"), value);
        else
            QSettings().setValue(QStringLiteral("openAtLogin"), value);
    };
    m_display.setOpenAtLogin(on);
    write(on);
    const bool real = m_applyLoginItem ? m_applyLoginItem(on) : on;
    if (real == on) {
        setOpenAtLoginError(QString());
        return;
    }
    // Refused: the toggle and the stored choice follow what is really in place.
    m_display.setOpenAtLogin(real);
    write(real);
    setOpenAtLoginError(kLoginRefused);
}

void SettingsPage::setOpenAtLoginError(const QString& text) {
    if (m_openAtLoginError == text)
        return;
    m_openAtLoginError = text;
    Q_EMIT openAtLoginErrorChanged();
}

// MARK: Store settings

bool SettingsPage::resetSubtasks() const {
    return m_store.snapshot().resetSubtasks;
}

bool SettingsPage::remindersEnabled() const {
    return m_store.snapshot().reminderSettings.isEnabled;
}

void SettingsPage::setResetSubtasks(bool on) {
    m_store.setResetSubtasks(on);
}

void SettingsPage::setRemindersEnabled(bool on) {
    m_store.setDefaultReminder(on, m_store.snapshot().reminderSettings.minutesBefore);
}

QString SettingsPage::reminderMinutesText() const {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(m_store.snapshot().reminderSettings.minutesBefore));
}

QString SettingsPage::commitReminderMinutes(const QString& text) {
    QLocale locale;
    bool ok = false;
    const qlonglong minutes = locale.toLongLong(text.trimmed(), &ok);
    if (ok) {
        const ReminderSettings& settings = m_store.snapshot().reminderSettings;
        m_store.setDefaultReminder(settings.isEnabled, std::max<qlonglong>(0, minutes));
    }
    return reminderMinutesText();
}

QStringList SettingsPage::weekdayNames() const {
    const QLocale locale;
    QStringList names{locale.dayName(7)};  // QLocale counts from Monday
    for (int day = 1; day <= 6; ++day)
        names << locale.dayName(day);
    return names;
}

// MARK: Access section

QVariantList SettingsPage::accessProjects() const {
    QVariantList list;
    for (const Project& project : m_store.activeProjects()) {
        const auto color = rawValue(project.color);
        list.append(QVariantMap{{QStringLiteral("id"), project.id.isNull() ? QString() : uuidString(project.id)},
                                {QStringLiteral("name"), project.name},
                                {QStringLiteral("color"), QString::fromLatin1(color.data(), qsizetype(color.size()))}});
    }
    return list;
}

QStringList SettingsPage::accessFooterLines() const {
    const HandoffRoute route = m_route.route();
    return BriefTexts::accessFooterLines(BriefTexts::route(route.hasRouterKey, route.hasLocalModel));
}

}  // namespace qiro
