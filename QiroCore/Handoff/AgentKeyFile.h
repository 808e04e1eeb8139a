#pragma once
// The device key file "device.json": {"enclave": Boolean, "data": base64}.
// "enclave" true: `data` is the private scalar sealed with a wrapping key kept in
// the desktop's Secret Service (only this user's keyring opens it); false: `data`
// is the raw 32-byte scalar. The file is created once, 0600 from the start in a
// 0700 folder, and never replaced: a damaged file fails every load until it is
// removed by other means.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Handoff/AgentSigningKey.h"

#include <QByteArray>
#include <QString>

namespace qiro {

class SecretService;

struct AgentKeyFile {
    struct Saved {
        bool enclave = false;
        QByteArray data;

        QByteArray encoded() const;  // {"enclave":…,"data":"…"}
        // Throws AgentError(dataCorrupted) for anything but that object.
        static Saved decode(const QByteArray& bytes);
    };

    // Reads and restores the key at `path`, or creates it when no file is there.
    // `keyring` null or unavailable keeps a new key raw. Throws AgentError: file and
    // decoding errors, and keyUnusable for a key that cannot be restored (a sealed
    // key whose keyring is missing, locked or holds another wrapping key).
    static AgentSigningKey loadOrCreate(const QString& path, SecretService* keyring);
    static AgentSigningKey restore(const Saved& saved, SecretService* keyring);
};

}  // namespace qiro
