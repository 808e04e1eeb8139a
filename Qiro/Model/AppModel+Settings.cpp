// The settings page's changes: the instruction file, opening at login, the
// reminder defaults, and the Access section's lists.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Model/RouterConnection.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/Error.h"

#include <QDesktopServices>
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

void AppModel::showFileError(const QString& detail) {
    if (m_showFileError)
        m_showFileError(detail);
}

// MARK: The instruction file

void AppModel::editTalkInstructions() {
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

void AppModel::resetTalkInstructions() {
    if (!m_viewPreferencesFile)
        return;
    try {
        TalkInstructions::writeDefaultVoicePreferences(TalkInstructions::voiceFileFor(*m_viewPreferencesFile));
    } catch (...) {
        showFileError(voiceFileProblem(std::current_exception()));
    }
}

// MARK: Open at login

void AppModel::changeOpenAtLogin(bool on) {
    const auto write = [this](bool value) {
        if (m_writeSetting)
            m_writeSetting(QStringLiteral("openAtLogin"), value);
        else
            QSettings().setValue(QStringLiteral("openAtLogin"), value);
    };
    setOpenAtLogin(on);
    write(on);
    const bool real = m_applyLoginItem ? m_applyLoginItem(on) : on;
    if (real == on) {
        assign(m_openAtLoginError, QString(), &AppModel::openAtLoginErrorChanged);
        return;
    }
    // Refused: the toggle and the stored choice follow what is really in place.
    setOpenAtLogin(real);
    write(real);
    assign(m_openAtLoginError, kLoginRefused, &AppModel::openAtLoginErrorChanged);
}

// MARK: Store settings

void AppModel::setResetSubtasks(bool on) {
    m_store.setResetSubtasks(on);
}

void AppModel::setRemindersEnabled(bool on) {
    m_store.setDefaultReminder(on, m_store.snapshot().reminderSettings.minutesBefore);
}

QString AppModel::reminderMinutesText() const {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(m_store.snapshot().reminderSettings.minutesBefore));
}

QString AppModel::commitReminderMinutes(const QString& text) {
    QLocale locale;
    bool ok = false;
    const qlonglong minutes = locale.toLongLong(text.trimmed(), &ok);
    if (ok) {
        const ReminderSettings& settings = m_store.snapshot().reminderSettings;
        m_store.setDefaultReminder(settings.isEnabled, std::max<qlonglong>(0, minutes));
    }
    return reminderMinutesText();
}

QStringList AppModel::weekdayNames() const {
    const QLocale locale;
    QStringList names{locale.dayName(7)};  // QLocale counts from Monday
    for (int day = 1; day <= 6; ++day)
        names << locale.dayName(day);
    return names;
}

// MARK: Access section

QVariantList AppModel::accessProjects() const {
    QVariantList list;
    for (const Project& project : m_store.activeProjects()) {
        const auto color = rawValue(project.color);
        list.append(QVariantMap{{QStringLiteral("id"), idText(project.id)},
                                {QStringLiteral("name"), project.name},
                                {QStringLiteral("color"), QString::fromLatin1(color.data(), qsizetype(color.size()))}});
    }
    return list;
}

QStringList AppModel::accessFooterLines() const {
    return BriefTexts::accessFooterLines(
        BriefTexts::route(m_routerConnection->hasRouterKey(), m_localModelName.has_value()));
}

}  // namespace qiro
