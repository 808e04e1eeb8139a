#include "QiroCore/Model/StableIDs.h"

#include "QiroCore/Foundation/Json.h"

#include <QCryptographicHash>

namespace qiro {

QUuid stableChildUUID(const QUuid& parent, std::int64_t index) {
    const QByteArray text = uuidString(parent).toLatin1() + ':' + QByteArray::number(static_cast<qlonglong>(index));
    QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).left(16);
    digest[6] = static_cast<char>(0x80 | (static_cast<unsigned char>(digest[6]) & 0x0F));  // version 8
    digest[8] = static_cast<char>(0x80 | (static_cast<unsigned char>(digest[8]) & 0x3F));  // RFC 9562 variant
    return QUuid::fromRfc4122(digest);
}

}  // namespace qiro
