#include "QiroCore/Handoff/AgentKeyWrapping.h"

#include "QiroCore/Handoff/AgentError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace qiro::agentkeywrap {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const QByteArray kAssociated = QByteArrayLiteral("qiro-device-key-v1");

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

[[noreturn]] void unusable(const char* what) { throw AgentError(AgentError::Code::keyUnusable, QString::fromLatin1(what)); }

// Wipes a secret buffer when it goes out of scope.
struct Wipe {
    QByteArray& bytes;
    ~Wipe() {
        if (!bytes.isEmpty()) OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
};

const unsigned char* bytesOf(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* bytesOf(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

QByteArray wrappingKey(SecretService& keyring, bool create) {
    if (auto key = keyring.read(wrappingKeyAttributes())) {
        if (key->size() == kKeyBytes) return *key;
        if (!create) unusable("the keyring's wrapping key has the wrong length");
    }
    if (!create) unusable("the keyring holds no wrapping key for this device key");
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(bytesOf(key), kKeyBytes) != 1) unusable("no random bytes");
    keyring.write(QStringLiteral("Qiro hand-off device key protection"), wrappingKeyAttributes(), key);
    return key;
}

}  // namespace

SecretAttributes wrappingKeyAttributes() {
    return {{QStringLiteral("service"), QStringLiteral("com.fernwick.qiro.agent")},
            {QStringLiteral("account"), QStringLiteral("device-key-wrap")}};
}

QByteArray seal(const QByteArray& secret, SecretService& keyring) {
    QByteArray key = wrappingKey(keyring, true);
    Wipe wipeKey{key};
    QByteArray sealed(kNonceBytes + secret.size() + kTagBytes, '\0');
    unsigned char* out = bytesOf(sealed);
    if (RAND_bytes(out, kNonceBytes) != 1) unusable("no random bytes");
    Cipher cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!cipher || EVP_EncryptInit_ex2(cipher.get(), EVP_aes_256_gcm(), bytesOf(key), out, nullptr) != 1 ||
        EVP_EncryptUpdate(cipher.get(), nullptr, &length, bytesOf(kAssociated), static_cast<int>(kAssociated.size())) != 1 ||
        EVP_EncryptUpdate(cipher.get(), out + kNonceBytes, &length, bytesOf(secret), static_cast<int>(secret.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out + kNonceBytes + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + kNonceBytes + secret.size()) != 1)
        unusable("sealing failed");
    return sealed;
}

QByteArray open(const QByteArray& sealed, SecretService& keyring) {
    if (sealed.size() <= kNonceBytes + kTagBytes) unusable("the sealed key is too short");
    QByteArray key = wrappingKey(keyring, false);
    Wipe wipeKey{key};
    const unsigned char* in = bytesOf(sealed);
    const int cipherBytes = static_cast<int>(sealed.size()) - kNonceBytes - kTagBytes;
    QByteArray plain(cipherBytes, '\0');
    Cipher cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    QByteArray tag = sealed.right(kTagBytes);
    if (!cipher || EVP_DecryptInit_ex2(cipher.get(), EVP_aes_256_gcm(), bytesOf(key), in, nullptr) != 1 ||
        EVP_DecryptUpdate(cipher.get(), nullptr, &length, bytesOf(kAssociated), static_cast<int>(kAssociated.size())) != 1 ||
        EVP_DecryptUpdate(cipher.get(), bytesOf(plain), &length, in + kNonceBytes, cipherBytes) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(cipher.get(), bytesOf(plain) + length, &length) != 1) {
        OPENSSL_cleanse(plain.data(), static_cast<std::size_t>(plain.size()));
        unusable("the sealed key does not open with this keyring's wrapping key");
    }
    return plain;
}

}  // namespace qiro::agentkeywrap
