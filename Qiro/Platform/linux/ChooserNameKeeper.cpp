#include "Qiro/Platform/linux/ChooserNameKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace qiro {

ChooserNameKeeper::ChooserNameKeeper(QObject& popup, QObject& field, QString name, QObject* parent)
    : QObject(parent), m_popup(&popup), m_field(&field), m_name(std::move(name)) {
    connect(&field, SIGNAL(textChanged()), this, SLOT(nameChanged()));
    connect(&popup, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(folderShown()));
}

void ChooserNameKeeper::nameChanged() {
    if (!m_field || !m_popup)
        return;
    const QString text = m_field->property("text").toString().trimmed();
    // Emptied by the chooser itself, or by the person: either way the next
    // folder gets the last real name.
    if (text.isEmpty())
        return;
    const QUrl folder = m_popup->property("currentFolder").toUrl();
    if (folder.isLocalFile() && QFileInfo(QDir(folder.toLocalFile()).filePath(text)).isDir())
        return;
    m_name = text;
}

void ChooserNameKeeper::folderShown() {
    // The chooser empties the field as part of showing the folder: the name
    // goes back once it is done.
    QTimer::singleShot(0, this, &ChooserNameKeeper::restore);
}

void ChooserNameKeeper::restore() {
    if (!m_field || !m_popup || m_name.isEmpty())
        return;
    if (!m_field->property("text").toString().trimmed().isEmpty())
        return;
    m_popup->setProperty("fileName", m_name);
    if (m_field->property("text").toString() != m_name)
        m_field->setProperty("text", m_name);
}

}  // namespace qiro
