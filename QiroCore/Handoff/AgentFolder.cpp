#include "QiroCore/Handoff/AgentFolder.h"

#include "QiroCore/Foundation/StoreLocation.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentFiles.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>

#include <cstdlib>

namespace qiro {

QString AgentFolder::path() {
    TestDataIsolation::requireLive();
    return inDataFolder(defaultDataFolder());
}

QString AgentFolder::inDataFolder(const QString& dataFolder) {
    return QDir::cleanPath(dataFolder + QStringLiteral("/Qiro/Agent"));
}

QString AgentFolder::serverAddressFile() { return path() + QLatin1Char('/') + serverFileName; }

std::optional<QString> AgentFolder::readServerAddress(const std::optional<QString>& folder) {
    const QString file = folder ? *folder + QLatin1Char('/') + serverFileName : serverAddressFile();
    TestDataIsolation::require(file);
    try {
        return agentfiles::strictUtf8(agentfiles::readSmallRegularFile(file, agentfiles::kMaxAddressBytes));
    } catch (const AgentError&) {
        return std::nullopt;
    }
}

void AgentFolder::writeServerAddress(const QString& address, const std::optional<QString>& folder) {
    const QString target = folder ? *folder : path();
    TestDataIsolation::require(target);
    agentfiles::makePrivateFolder(target);
    agentfiles::writePrivateFile(address.toUtf8(), target + QLatin1Char('/') + serverFileName);
}

std::optional<QString> AgentFolder::startUpAddress(const std::optional<QString>& saved) {
    if (const char* value = std::getenv(kAddressVariable)) return QString::fromUtf8(value);
    return saved;
}

}  // namespace qiro
