#pragma once

#include <QQmlAbstractUrlInterceptor>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qiro {

// Notes every QML file the engine loads, without changing any URL: what the
// window has loaded by its first frame is a launch cost, and a file that
// starts loading early shows here.
class LoadedQmlFiles final : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override;

    int count() const { return int(m_order.size()); }
    // Whether a file whose URL ends with `tail` (e.g. "talk/TalkSheet.qml")
    // was among the first `within` files loaded (all of them by default).
    bool contains(const QString& tail, int within = -1) const;

private:
    QSet<QString> m_files;
    QStringList m_order;
};

}  // namespace qiro
