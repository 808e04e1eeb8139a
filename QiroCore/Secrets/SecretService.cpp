#include "QiroCore/Secrets/SecretService.h"

#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Secrets/DBusSecretService.h"

namespace qiro {

SecretServiceError::SecretServiceError(const QString& detail)
    : Error(QStringLiteral("Couldn't reach this computer's keyring."), detail) {}

std::shared_ptr<SecretService> SecretService::forOwner() {
    if (TestDataIsolation::isolation()) return nullptr;
    return DBusSecretService::session();
}

}  // namespace qiro
