#pragma once
// The Edit and Reset to default buttons of the assistant-instructions card:
// the owner's voice file ("talk-instructions.md" beside the view
// preferences) opened in the desktop's default editor, created with the
// default text first when missing, or put back to the default text. A file
// the requests would refuse (over 32,000 bytes, not UTF-8, unreadable) is
// reported instead of opened: `fileError` holds the description the
// file-error dialog shows until it is dismissed.
//
// Main thread only.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class TalkVoicePreferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the voice preferences.")
    Q_PROPERTY(QString fileError READ fileError NOTIFY fileErrorChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)

public:
    // The view-preferences file (none: no store folder, both buttons do nothing).
    using ViewsFile = std::function<std::optional<QString>()>;
    // Opens a local file in the desktop's default application; none: QDesktopServices.
    using Opener = std::function<void(const QUrl&)>;

    explicit TalkVoicePreferences(ViewsFile viewsFile, Opener opener = {}, QObject* parent = nullptr);

    // "Couldn't complete the file operation"
    static QString errorTitle();

    Q_INVOKABLE void edit();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void dismissFileError();

    QString fileError() const { return m_fileError; }
    // The voice file's location, or none.
    std::optional<QString> file() const;

Q_SIGNALS:
    void fileErrorChanged();

private:
    void setFileError(const QString& error);

    ViewsFile m_viewsFile;
    Opener m_opener;
    QString m_fileError;
};

}  // namespace qiro
