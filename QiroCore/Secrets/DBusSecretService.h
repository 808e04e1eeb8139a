#pragma once
// The freedesktop Secret Service over D-Bus (org.freedesktop.secrets).
// Every call runs on the service's own thread "qiro.secrets" and blocks its
// caller until done, so an unlock prompt can be awaited there without running
// the caller's event loop. Secrets travel in the "plain" session algorithm: the
// session bus is private to the user, as the keyring itself is.

#include "QiroCore/Secrets/SecretService.h"

#include <functional>

namespace qiro {

class DBusSecretService final : public SecretService {
public:
    // An empty address means the session bus. `promptTimeoutMs` bounds the wait
    // for the owner to answer an unlock prompt.
    explicit DBusSecretService(QString busAddress = {}, int promptTimeoutMs = 120000);
    ~DBusSecretService() override;

    bool isAvailable() override;
    std::optional<QByteArray> read(const SecretAttributes& attributes) override;
    void write(const QString& label, const SecretAttributes& attributes, const QByteArray& secret) override;
    bool remove(const SecretAttributes& attributes) override;

    static std::shared_ptr<DBusSecretService> session();

private:
    struct Worker;
    void run(const std::function<void()>& work);
    std::unique_ptr<Worker> m_worker;
};

}  // namespace qiro
