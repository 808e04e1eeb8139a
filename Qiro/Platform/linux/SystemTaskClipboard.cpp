#include "Qiro/Platform/TaskClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qiro {

void SystemTaskClipboard::putLink(const QUrl& link) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setUrls({link});
    data->setText(link.toString());
    clipboard->setMimeData(data);  // replaces everything it held
}

void SystemTaskClipboard::putText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

}  // namespace qiro
