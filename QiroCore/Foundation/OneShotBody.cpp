#include "QiroCore/Foundation/OneShotBody.h"

#include <algorithm>
#include <cstring>

namespace qiro {

OneShotBody::OneShotBody(QByteArray data, QObject* parent) : QIODevice(parent), m_data(std::move(data)) {
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const {
    return m_data.size() - m_offset + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char* out, qint64 max) {
    const qint64 n = std::min(max, m_data.size() - m_offset);
    if (n > 0)
        std::memcpy(out, m_data.constData() + m_offset, static_cast<std::size_t>(n));
    m_offset += std::max<qint64>(n, 0);
    return n <= 0 && max > 0 ? -1 : n;
}

}  // namespace qiro
