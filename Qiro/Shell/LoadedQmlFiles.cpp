#include "Qiro/Shell/LoadedQmlFiles.h"

#include <QUrl>

#include <algorithm>

namespace qiro {

QUrl LoadedQmlFiles::intercept(const QUrl& url, DataType type) {
    if (type == QmlFile) {
        const QString file = url.toString();
        if (!m_files.contains(file)) {
            m_files.insert(file);
            m_order.append(file);
        }
    }
    return url;
}

bool LoadedQmlFiles::contains(const QString& tail, int within) const {
    const QString needle = u'/' + tail;
    const qsizetype end = within < 0 ? m_order.size() : std::min<qsizetype>(within, m_order.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (m_order[i].endsWith(needle))
            return true;
    }
    return false;
}

}  // namespace qiro
