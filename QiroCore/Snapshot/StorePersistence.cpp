#include "QiroCore/Snapshot/StorePersistence.h"

#include <QFileInfo>

namespace qiro {

SerialQueue& storeWriterQueue() {
    // Never destroyed: jobs may still be queued while static objects go away at exit.
    static SerialQueue* queue = new SerialQueue("qiro.store.writer");
    return *queue;
}

QString StorePersistence::sqliteURL(const QString& storeFile) {
    const QFileInfo info(storeFile);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? storeFile : storeFile.left(storeFile.size() - suffix.size() - 1);
    return base + QStringLiteral(".sqlite");
}

}  // namespace qiro
