#pragma once
// Keeps the owner's OpenRouter key between launches, in one of two places
// picked when the value is made: the desktop keyring (the Secret Service; item
// service "com.fernwick.qiro.openrouter", account "api-key") when `keyring` is
// given, else an owner-only plain file at `path`. A keyring key file that meets
// a plain file takes its key into the keyring and removes the file.
//
// Operations are synchronous, may block (keyring prompt, disk) and throw
// KeyFileError; run them on the credentials queue, never the main thread.
// Nothing here logs the key or puts it into an error.

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Secrets/SecretService.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class KeyFileError : public Error {
public:
    enum class Kind {
        keyring,         // the keyring refused or failed a call
        undecodable,     // the keyring item holds no UTF-8 text
        readPermission,  // the plain file is not a regular file or its mode cannot be set
        read,            // the plain file cannot be read, or is not UTF-8
        folder,          // the key's folder cannot be made
        writePermission, // the temporary file cannot be created
        write,           // writing, syncing or closing the temporary file failed
        rename,          // the temporary file could not replace the key file
        remove,          // the plain file could not be removed
    };
    KeyFileError(Kind kind, QString detail);
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

struct OpenRouterKeyFile {
    QString path;                            // the plain key file
    std::shared_ptr<SecretService> keyring;  // given: the key lives in the keyring ("signed")

    // The steps of a plain-file write a test can make fail; returns an errno to
    // fail with, 0 to go on. None in normal use.
    std::function<int(const char* step)> fault;

    bool isSigned() const { return keyring != nullptr; }

    // The stored key, trimmed; none when nothing (or only white space) is stored.
    std::optional<QString> read() const;
    // Stores the key exactly as given (the caller has checked it).
    void write(const QString& key) const;
    // Removes the key from the keyring (when signed) and the plain file.
    void remove() const;

    static const SecretAttributes& keyringAttributes();
    // "<data folder>/Qiro/Connections/openrouter-key", whatever QIRO_STORE says.
    static QString defaultPath();
    // The key file beside an isolated test store: "<store folder>/Connections/openrouter-key".
    static QString pathBesideStore(const QString& storeFile);
    // The key file of normal use: the default path, in the keyring when the
    // session offers a Secret Service (decided once per process, on first use;
    // never under test isolation). Blocks: call on the credentials queue.
    static OpenRouterKeyFile forOwner();

private:
    void removePlainFile() const;
    void writePlainFile(const QString& key) const;
};

}  // namespace qiro
