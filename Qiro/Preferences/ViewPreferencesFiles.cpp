#include "Qiro/Preferences/ViewPreferencesFiles.h"

#include "Qiro/Preferences/ViewsLogging.h"
#include "QiroCore/Assistant/TalkArchive.h"
#include "QiroCore/Assistant/TalkArchiveText.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace qiro {

namespace {

void writeOne(const QString& path, const QByteArray& data, StoreFileSystem& files) {
    try {
        files.writeFile(path, data);
    } catch (const Error& e) {
        qCWarning(lcViews) << "Couldn't save the view preferences to" << path << ":" << e.detail();
    } catch (const std::exception& e) {
        qCWarning(lcViews) << "Couldn't save the view preferences to" << path << ":" << e.what();
    }
}

// Copies a file that does not read aside, before anything writes over it.
ViewPreferences::Unreadable keepAside(const QString& path, StoreFileSystem& files) {
    const QString aside = path + QStringLiteral(".unreadable-") + fileStamp();
    if (files.copyFile(path, aside)) {
        qCWarning(lcViews) << "Kept the unreadable file as" << aside;
        return {path, aside};
    }
    qCWarning(lcViews) << "Couldn't keep a copy of the unreadable file" << path;
    return {path, QString()};
}

}  // namespace

QString transcriptFileFor(const QString& mainFile) {
    return mainFile + QStringLiteral(".talk.json");
}

ViewPreferences readViewPreferences(const QString& mainFile, StoreFileSystem& files) {
    QFile file(mainFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(lcViews) << "Couldn't read the view preferences" << mainFile << ":" << file.errorString();
        return {};
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcViews) << "Couldn't read the view preferences" << mainFile << ":" << file.errorString();
        return {};
    }
    std::optional<DecodedViewPreferences> decoded = decodeViewPreferences(data);
    if (!decoded) {
        const QString aside = mainFile + QStringLiteral(".unreadable-") + fileStamp();
        if (files.copyFile(mainFile, aside))
            qCWarning(lcViews) << "Kept the unreadable view preferences as" << aside;
        else
            qCWarning(lcViews) << "Couldn't keep a copy of the unreadable view preferences" << mainFile;
        return {};
    }
    ViewPreferences record = std::move(decoded->record);
    // The transcript file, when it reads as a transcript, takes precedence
    // over an older file's "talk" key.
    QFile transcript(transcriptFileFor(mainFile));
    if (transcript.open(QIODevice::ReadOnly)) {
        const QByteArray text = transcript.readAll();
        try {
            record.transcript = std::make_shared<const TalkArchive>(
                TalkArchiveText::read(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
        } catch (const std::exception& e) {
            qCWarning(lcViews) << "Couldn't read the transcript" << transcript.fileName() << ":" << e.what();
            record.unreadableTranscript = keepAside(transcript.fileName(), files);
        }
    }
    if (!record.transcript && record.talk) {
        try {
            record.transcript = std::make_shared<const TalkArchive>(TalkArchive::fromJson(*record.talk));
        } catch (const std::exception& e) {
            qCWarning(lcViews) << "Couldn't read the stored transcript in" << mainFile << ":" << e.what();
            // The next save writes the main file without "talk".
            if (!record.unreadableTranscript)
                record.unreadableTranscript = keepAside(mainFile, files);
        }
    }
    return record;
}

void writeViewPreferences(const ViewPreferences& record, const std::optional<QByteArray>& transcript,
                          const QString& mainFile, StoreFileSystem& files) {
    const QString folder = QFileInfo(mainFile).absolutePath();
    try {
        StoreFolderAccess::createPrivateFolder(folder);
    } catch (const std::exception& e) {
        qCWarning(lcViews) << "Couldn't make the folder of the view preferences" << folder << ":" << e.what();
    }
    writeOne(mainFile, record.encode(), files);
    if (transcript)
        writeOne(transcriptFileFor(mainFile), *transcript, files);
}

}  // namespace qiro
