#include "Qiro/Shell/LaunchFootprint.h"

#include <QFile>
#include <QHash>
#include <QQuickItem>

#include <algorithm>
#include <chrono>

namespace qiro::LaunchFootprint {

namespace {

template <typename Visit>
void walk(const QQuickItem* item, const Visit& visit) {
    visit(item);
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children)
        walk(child, visit);
}

// "TaskRow_QMLTYPE_42" -> "TaskRow"; a C++ class keeps its name.
QString typeName(const QQuickItem* item) {
    QString name = QString::fromLatin1(item->metaObject()->className());
    const qsizetype cut = name.indexOf(QStringLiteral("_QML"));
    return cut > 0 ? name.left(cut) : name;
}

}  // namespace

int countItems(const QQuickItem* root) {
    int count = 0;
    if (root)
        walk(root, [&count](const QQuickItem*) { ++count; });
    return count;
}

QList<QPair<QString, int>> census(const QQuickItem* root) {
    QHash<QString, int> byType;
    if (root)
        walk(root, [&byType](const QQuickItem* item) { ++byType[typeName(item)]; });
    QList<QPair<QString, int>> out;
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        out.append({it.key(), it.value()});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return out;
}

double monotonicMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) / 1e6;
}

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

}  // namespace qiro::LaunchFootprint
