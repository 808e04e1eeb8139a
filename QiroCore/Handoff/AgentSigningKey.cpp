#include "QiroCore/Handoff/AgentSigningKey.h"

#include "QiroCore/Handoff/AgentError.h"


#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>

namespace qiro {

namespace {

constexpr int kScalarBytes = 32;
constexpr int kPointBytes = 65;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using BigNum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_clear_free>>;
using Group = std::unique_ptr<EC_GROUP, Deleter<EC_GROUP, EC_GROUP_free>>;
using Point = std::unique_ptr<EC_POINT, Deleter<EC_POINT, EC_POINT_free>>;
using BnContext = std::unique_ptr<BN_CTX, Deleter<BN_CTX, BN_CTX_free>>;
using MdContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using PKeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using Signature = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;

[[noreturn]] void unusable(const char* what) { throw AgentError(AgentError::Code::keyUnusable, QString::fromLatin1(what)); }

QByteArray publicPointOf(EVP_PKEY* key) {
    QByteArray point(kPointBytes, '\0');
    std::size_t length = 0;
    if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, reinterpret_cast<unsigned char*>(point.data()),
                                        static_cast<std::size_t>(point.size()), &length) != 1 ||
        length != kPointBytes || point[0] != 0x04)
        unusable("no uncompressed public point");
    return point;
}

}  // namespace

struct AgentSigningKey::Key {
    PKey pkey;
};

AgentSigningKey::AgentSigningKey(std::shared_ptr<Key> key, QByteArray publicX963)
    : m_key(std::move(key)), m_public(std::move(publicX963)) {}

AgentSigningKey AgentSigningKey::generate() {
    PKey pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!pkey) unusable("key generation failed");
    QByteArray point = publicPointOf(pkey.get());
    auto key = std::make_shared<Key>();
    key->pkey = std::move(pkey);
    return AgentSigningKey(std::move(key), std::move(point));
}

AgentSigningKey AgentSigningKey::fromRaw(QByteArrayView raw) {
    if (raw.size() != kScalarBytes) unusable("the private key is not 32 bytes");
    BigNum scalar(BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.data()), kScalarBytes, nullptr));
    Group group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
    BnContext bn(BN_CTX_new());
    if (!scalar || !group || !bn) unusable("out of memory");
    if (BN_is_zero(scalar.get()) || BN_cmp(scalar.get(), EC_GROUP_get0_order(group.get())) >= 0)
        unusable("the private key is outside the curve's range");
    // OpenSSL does not derive the public point on import; compute it as d·G.
    Point point(EC_POINT_new(group.get()));
    QByteArray encoded(kPointBytes, '\0');
    if (!point || EC_POINT_mul(group.get(), point.get(), scalar.get(), nullptr, nullptr, bn.get()) != 1 ||
        EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED,
                           reinterpret_cast<unsigned char*>(encoded.data()), kPointBytes, bn.get()) != kPointBytes)
        unusable("the public point cannot be derived");

    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!build ||
        OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, SN_X9_62_prime256v1, 0) != 1 ||
        OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar.get()) != 1 ||
        OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded.constData(), kPointBytes) != 1)
        unusable("key parameters cannot be built");
    Params params(OSSL_PARAM_BLD_to_param(build.get()));
    PKeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* made = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &made, EVP_PKEY_KEYPAIR, params.get()) != 1)
        unusable("the key cannot be restored");
    auto key = std::make_shared<Key>();
    key->pkey.reset(made);
    return AgentSigningKey(std::move(key), std::move(encoded));
}

QByteArray AgentSigningKey::rawPrivate() const {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(m_key->pkey.get(), OSSL_PKEY_PARAM_PRIV_KEY, &raw) != 1) unusable("no private scalar");
    BigNum scalar(raw);
    QByteArray bytes(kScalarBytes, '\0');
    if (BN_bn2binpad(scalar.get(), reinterpret_cast<unsigned char*>(bytes.data()), kScalarBytes) != kScalarBytes)
        unusable("the private scalar does not fit 32 bytes");
    return bytes;
}

QString AgentSigningKey::publicKeyText() const { return QString::fromLatin1(m_public.toBase64()); }

QString AgentSigningKey::deviceId() const { return hexDigest(publicKeyText().toUtf8()); }

QByteArray AgentSigningKey::sign(QByteArrayView message) const {
    auto fail = [](const char* what) { throw AgentError(AgentError::Code::signingFailed, QString::fromLatin1(what)); };
    MdContext md(EVP_MD_CTX_new());
    if (!md || EVP_DigestSignInit_ex(md.get(), nullptr, "SHA256", nullptr, nullptr, m_key->pkey.get(), nullptr) != 1)
        fail("signing could not start");
    std::size_t derLength = 0;
    if (EVP_DigestSign(md.get(), nullptr, &derLength, reinterpret_cast<const unsigned char*>(message.data()),
                       static_cast<std::size_t>(message.size())) != 1)
        fail("signing failed");
    QByteArray der(static_cast<qsizetype>(derLength), '\0');
    if (EVP_DigestSign(md.get(), reinterpret_cast<unsigned char*>(der.data()), &derLength,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       static_cast<std::size_t>(message.size())) != 1)
        fail("signing failed");
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    Signature signature(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(derLength)));
    if (!signature) fail("the signature is not DER");
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(signature.get(), &r, &s);
    // DER drops leading zero bytes; the wire form needs both halves at full width.
    QByteArray raw(2 * kScalarBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    if (BN_bn2binpad(r, out, kScalarBytes) != kScalarBytes || BN_bn2binpad(s, out + kScalarBytes, kScalarBytes) != kScalarBytes)
        fail("a signature half does not fit 32 bytes");
    return raw;
}

QString hexDigest(QByteArrayView bytes) {
    // OpenSSL's SHA-256 uses the CPU's SHA extensions; a 24,000-byte body hashes in a few microseconds.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), static_cast<std::size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        throw AgentError(AgentError::Code::signingFailed, QStringLiteral("SHA-256 failed"));
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
}

}  // namespace qiro
