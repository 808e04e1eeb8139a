#include "QiroCore/Handoff/AgentKeyFile.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentFiles.h"
#include "QiroCore/Handoff/AgentKeyWrapping.h"
#include "QiroCore/Secrets/SecretService.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>

#include <cerrno>
#include <sys/stat.h>

namespace qiro {

namespace {

struct Wipe {
    QByteArray& bytes;
    ~Wipe() {
        if (!bytes.isEmpty()) OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
};

bool fileExists(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) return true;
    if (errno == ENOENT) return false;
    throw AgentError::fromErrno(errno, path, false);
}

}  // namespace

QByteArray AgentKeyFile::Saved::encoded() const {
    Json j = Json::object();
    j["enclave"] = enclave;
    j["data"] = data.toBase64().toStdString();
    return QByteArray::fromStdString(writeJson(j));
}

AgentKeyFile::Saved AgentKeyFile::Saved::decode(const QByteArray& bytes) {
    try {
        const Json json = parseJson(bytes.toStdString());
        const JsonObject o(json);
        Saved saved;
        saved.enclave = o.boolean("enclave");
        const auto base64 = QByteArray::fromBase64Encoding(o.string("data").toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!base64) throw JsonError("data", "not base64");
        saved.data = *base64;
        return saved;
    } catch (const JsonError& e) {
        throw AgentError(AgentError::Code::dataCorrupted, QStringLiteral("device key file: ") + QString::fromUtf8(e.what()));
    }
}

AgentSigningKey AgentKeyFile::restore(const Saved& saved, SecretService* keyring) {
    if (!saved.enclave) return AgentSigningKey::fromRaw(saved.data);
    if (!keyring || !keyring->isAvailable())
        throw AgentError(AgentError::Code::keyUnusable, QStringLiteral("the key is sealed by a keyring that is not running"));
    QByteArray raw;
    try {
        raw = agentkeywrap::open(saved.data, *keyring);
    } catch (const SecretServiceError& e) {
        // The keyring is locked or gone; the next request asks it again.
        throw AgentError(AgentError::Code::keyUnusable, e.detail());
    }
    Wipe wipe{raw};
    return AgentSigningKey::fromRaw(raw);
}

AgentSigningKey AgentKeyFile::loadOrCreate(const QString& path, SecretService* keyring) {
    if (fileExists(path)) {
        QByteArray bytes = agentfiles::readFile(path);
        Wipe wipeFile{bytes};
        Saved saved = Saved::decode(bytes);
        Wipe wipeData{saved.data};
        return restore(saved, keyring);
    }
    const AgentSigningKey key = AgentSigningKey::generate();
    Saved saved;
    QByteArray raw = key.rawPrivate();
    Wipe wipeRaw{raw};
    if (keyring && keyring->isAvailable()) {
        try {
            saved.data = agentkeywrap::seal(raw, *keyring);
            saved.enclave = true;
        } catch (const Error& e) {
            // A keyring that refuses (locked, prompt dismissed) leaves the key in the owner-only file.
            qCWarning(lcHandoff) << "device key kept unsealed:" << e.detail();
        }
    }
    if (!saved.enclave) saved.data = raw;
    Wipe wipeData{saved.data};
    agentfiles::makePrivateFolder(QFileInfo(path).absolutePath());
    QByteArray encoded = saved.encoded();
    Wipe wipeEncoded{encoded};
    agentfiles::writePrivateFile(encoded, path);
    return key;
}

}  // namespace qiro
