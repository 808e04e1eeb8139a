#include "QmlFaults.h"

#include <QDir>
#include <QFile>

namespace qiro::e2e {

namespace {

bool isFault(const QString& line) {
    if (line.contains(QLatin1String("Binding loop detected")))
        return true;
    // Qiro's own files, QiroDesign's among them.
    if (!line.contains(QLatin1String("qrc:/qt/qml/Qiro")))
        return false;
    return line.contains(QLatin1String("TypeError:")) || line.contains(QLatin1String("ReferenceError:"))
           || line.contains(QLatin1String("Unable to assign"));
}

}  // namespace

QStringList qmlFaults(const QString& folder) {
    QStringList faults;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (isFault(line))
                faults << name + QStringLiteral(": ") + line.trimmed();
        }
    }
    return faults;
}

}  // namespace qiro::e2e
