#include "Qiro/Talk/TalkVoicePreferences.h"

#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkIntent.h"

#include <QDesktopServices>

#include <exception>

namespace qiro {

namespace {

// One sentence for the owner of what went wrong with the file.
QString describe(const std::exception_ptr& error, const QString& file) {
    try {
        std::rethrow_exception(error);
    } catch (const TalkIntent::Failure&) {
        return QStringLiteral("%1 must be UTF-8 text under 32,000 bytes.").arg(file);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("%1 could not be opened.").arg(file);
    }
}

}  // namespace

TalkVoicePreferences::TalkVoicePreferences(ViewsFile viewsFile, Opener opener, QObject* parent)
    : QObject(parent), m_viewsFile(std::move(viewsFile)), m_opener(std::move(opener)) {
    if (!m_opener)
        m_opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

QString TalkVoicePreferences::errorTitle() {
    return QStringLiteral("Couldn't complete the file operation");
}

std::optional<QString> TalkVoicePreferences::file() const {
    const std::optional<QString> views = m_viewsFile ? m_viewsFile() : std::nullopt;
    if (!views)
        return std::nullopt;
    return TalkInstructions::voiceFileFor(*views);
}

void TalkVoicePreferences::edit() {
    const std::optional<QString> location = file();
    if (!location)
        return;
    try {
        // Created when missing, then held to the same tests as a request.
        TalkInstructions::readVoicePreferences(*location);
    } catch (...) {
        setFileError(describe(std::current_exception(), QStringLiteral("talk-instructions.md")));
        return;
    }
    // Our own file: a local path, never an outside link.
    m_opener(QUrl::fromLocalFile(*location));
}

void TalkVoicePreferences::reset() {
    const std::optional<QString> location = file();
    if (!location)
        return;
    try {
        TalkInstructions::writeDefaultVoicePreferences(*location);
    } catch (...) {
        setFileError(describe(std::current_exception(), QStringLiteral("talk-instructions.md")));
    }
}

void TalkVoicePreferences::dismissFileError() {
    setFileError(QString());
}

void TalkVoicePreferences::setFileError(const QString& error) {
    if (m_fileError == error)
        return;
    m_fileError = error;
    Q_EMIT fileErrorChanged();
}

}  // namespace qiro
