#pragma once
// This computer's P-256 signing key for the hand-off server, held in software
// (OpenSSL 3). The server knows the computer by `deviceId`, derived from the
// public half: the base64 text of the uncompressed X9.63 point (88 characters),
// hashed as text with SHA-256 and written as 64 lower-case hex digits.
//
// Signatures are ECDSA with SHA-256 in the raw form r‖s, each half left-padded
// to 32 bytes (OpenSSL gives DER, whose integers lose leading zero bytes).
// Copies share the key. The private scalar leaves only through `rawPrivate`,
// for the key file; it is never logged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace qiro {

class AgentSigningKey {
public:
    static AgentSigningKey generate();
    // The 32-byte big-endian private scalar; throws AgentError(keyUnusable) for
    // another length or a value outside the curve's range.
    static AgentSigningKey fromRaw(QByteArrayView raw);

    QByteArray rawPrivate() const;             // 32 bytes
    const QByteArray& publicX963() const { return m_public; }  // 65 bytes: 0x04, X, Y
    QString publicKeyText() const;             // base64 of publicX963, 88 characters
    QString deviceId() const;                  // SHA-256 hex of publicKeyText's UTF-8 bytes

    // 64 bytes r‖s; throws AgentError(signingFailed).
    QByteArray sign(QByteArrayView message) const;

private:
    struct Key;
    AgentSigningKey(std::shared_ptr<Key> key, QByteArray publicX963);
    std::shared_ptr<Key> m_key;
    QByteArray m_public;
};

// SHA-256 as 64 lower-case hex digits ("%02x" per byte, no separator).
QString hexDigest(QByteArrayView bytes);

}  // namespace qiro
