#include "QmlFaults.h"

#include "support/QmlWarningGuard.h"

#include <QDir>
#include <QFile>

namespace qiro::e2e {

QStringList qmlFaults(const QString& folder) {
    QStringList faults;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            // The message itself, after whatever the log put before it.
            const qsizetype at = line.indexOf(QLatin1String("qrc:/"));
            if (const std::optional<QString> fault = testsupport::qmlWarningFault(at > 0 ? line.mid(at) : line))
                faults << name + QStringLiteral(": ") + fault->trimmed();
        }
    }
    return faults;
}

}  // namespace qiro::e2e
