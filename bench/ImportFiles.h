#pragma once
// Large files to import, written untimed.

#include "RealisticStore.h"

#include "QiroCore/Persistence/Files/StoreFormat.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qiro::bench {

// A Kiv export of `tasks` realistic tasks at `path`; its size in bytes.
inline qint64 writeExport(const QString& path, int tasks) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(StoreFormat::encode(makeRealisticStore(tasks)));
    return file.size();
}

// A Todoist project CSV of `rows` tasks (a section every thousand) at
// `path`, written a MiB at a time; its size in bytes.
inline qint64 writeTodoistCsv(const QString& path, int rows) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE\r\n");
    QByteArray chunk;
    for (int i = 0; i < rows; ++i) {
        if (i % 1000 == 0) chunk += QByteArray("section,Section ") + QByteArray::number(i) + ",,,,,,,,\r\n";
        chunk += QByteArray("task,Task ") + QByteArray::number(i) + " with a realistic title @home,"
                 + (i % 3 == 0 ? "Some notes" : "") + ',' + QByteArray::number(1 + i % 4) + ','
                 + (i % 5 == 3 ? "2" : "1") + ",,," + (i % 7 == 0 ? "tomorrow" : "") + ",en,\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return file.size();
}

}  // namespace qiro::bench
