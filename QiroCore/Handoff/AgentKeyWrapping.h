#pragma once
// Seals the device key's private scalar for "device.json" with a wrapping key
// kept in the desktop's Secret Service, so a copied key file is useless without
// this user's keyring. AES-256-GCM; the sealed form is nonce (12) ‖ ciphertext
// (32) ‖ tag (16). The wrapping key is made once per keyring and reused.

#include "QiroCore/Secrets/SecretService.h"

#include <QByteArray>

namespace qiro::agentkeywrap {

// The keyring item that holds the wrapping key.
SecretAttributes wrappingKeyAttributes();

// Throws SecretServiceError when the keyring fails, AgentError(keyUnusable) on a crypto failure.
QByteArray seal(const QByteArray& secret, SecretService& keyring);
// Throws AgentError(keyUnusable) when the wrapping key is missing or the data does not open with it,
// SecretServiceError when the keyring fails.
QByteArray open(const QByteArray& sealed, SecretService& keyring);

}  // namespace qiro::agentkeywrap
