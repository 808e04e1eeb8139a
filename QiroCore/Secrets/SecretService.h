#pragma once
// The desktop's secret store (the freedesktop Secret Service: GNOME Keyring,
// KWallet, KeePassXC), behind one small interface with a fake for tests.
// Items are found by their attributes (e.g. service and account); a write
// replaces the item with the same attributes. Calls block their caller (run
// them on a worker thread, never the main thread); they may show the desktop's
// unlock prompt for a locked collection.
//
// Users: the hand-off device key's wrapping key, and the model key.

#include "QiroCore/Foundation/Error.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace qiro {

using SecretAttributes = QMap<QString, QString>;

class SecretServiceError : public Error {
public:
    explicit SecretServiceError(const QString& detail);
};

class SecretService {
public:
    virtual ~SecretService() = default;

    // Whether a Secret Service runs (or can be started) in this session.
    virtual bool isAvailable() = 0;
    // The secret of the item with these attributes, or none. Throws SecretServiceError.
    virtual std::optional<QByteArray> read(const SecretAttributes& attributes) = 0;
    // Stores the secret in the default collection, replacing an item with the same attributes.
    virtual void write(const QString& label, const SecretAttributes& attributes, const QByteArray& secret) = 0;
    // Removes the items with these attributes; false when there was none.
    virtual bool remove(const SecretAttributes& attributes) = 0;

    // The session's Secret Service over D-Bus, or none under test data isolation,
    // so tests never reach the owner's keyring.
    static std::shared_ptr<SecretService> forOwner();
};

}  // namespace qiro
