#include "Qiro/Platform/linux/ChooserNameKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QTimer>
#include <QUrl>

namespace qiro {

ChooserNameKeeper::ChooserNameKeeper(QObject& popup, QObject& field, QString name, QObject* parent)
    : QObject(parent), m_popup(&popup), m_field(&field), m_name(std::move(name)) {
    // A write through QQmlProperty drops the field's binding to the chosen
    // file's name, which would cut a typed path down to its last part.
    QQmlProperty(&field, QStringLiteral("text")).write(m_name);
    connect(&field, SIGNAL(textChanged()), this, SLOT(nameChanged()));
    // Return in the field saves, as the chooser's Save button does.
    connect(&field, SIGNAL(accepted()), this, SLOT(nameAccepted()));
    // The field has a label beside it but no name of its own for a screen reader.
    QQmlProperty accessibleName(&field, QStringLiteral("Accessible.name"), qmlContext(&field));
    if (accessibleName.isValid())
        accessibleName.write(QStringLiteral("File name"));
    connect(&popup, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(folderShown()));
}

QString ChooserNameKeeper::resolve(const QString& typed, const QString& folderShown, const QString& home) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QString path;
    if (text == QLatin1String("~"))
        path = home;
    else if (text.startsWith(QLatin1String("~/")))
        path = home + text.mid(1);
    else if (QDir::isAbsolutePath(text))
        path = text;
    else
        path = QDir(folderShown).filePath(text);
    return QDir::cleanPath(path);
}

QString ChooserNameKeeper::folderPath() const {
    const QUrl folder = m_popup ? m_popup->property("currentFolder").toUrl() : QUrl();
    return folder.isLocalFile() ? folder.toLocalFile() : QString();
}

QString ChooserNameKeeper::typedPath() const {
    if (!m_field)
        return {};
    return resolve(m_field->property("text").toString(), folderPath(), QDir::homePath());
}

void ChooserNameKeeper::nameChanged() {
    if (!m_field || !m_popup)
        return;
    const QString text = m_field->property("text").toString().trimmed();
    // Emptied by the chooser itself, or by the person: either way the next
    // folder gets the last real name.
    if (text.isEmpty())
        return;
    const QString path = typedPath();
    // What "Save" acts on is what the text names, from the first keystroke.
    const QUrl chosen = QUrl::fromLocalFile(path);
    if (m_popup->property("selectedFile").toUrl() != chosen)
        m_popup->setProperty("selectedFile", chosen);
    if (QFileInfo(path).isDir())
        return;  // a folder is walked into, its name is not kept
    m_name = text;
}

void ChooserNameKeeper::nameAccepted() {
    if (!m_popup || !m_field || m_field->property("text").toString().trimmed().isEmpty())
        return;
    nameChanged();
    // After the field has finished its own editing.
    QMetaObject::invokeMethod(m_popup, "accept", Qt::QueuedConnection);
}

void ChooserNameKeeper::folderShown() {
    // The chooser empties the field as part of showing the folder: the name
    // goes back once it is done.
    QTimer::singleShot(0, this, &ChooserNameKeeper::restore);
}

void ChooserNameKeeper::restore() {
    if (!m_field || !m_popup)
        return;
    if (m_field->property("text").toString().trimmed().isEmpty()) {
        if (!m_name.isEmpty())
            m_field->setProperty("text", m_name);  // counted by nameChanged
        return;
    }
    // Showing the folder moved the chosen file: it follows the text again
    // (a name now names a file of this folder).
    nameChanged();
}

}  // namespace qiro
