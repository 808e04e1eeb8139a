#include "QiroCore/Handoff/AgentOwnerEnrollmentFile.h"

#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentFiles.h"
#include "QiroCore/Handoff/AgentFolder.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

AgentError notPrivate(const QString& path, const char* why) {
    return AgentError(AgentError::Code::noPermissionsToReadFile, path + QStringLiteral(": ") + QString::fromLatin1(why));
}

AgentError unparsable(const char* why) { return AgentError(AgentError::Code::cannotParseResponse, QString::fromLatin1(why)); }

// The code file's bytes, or none when it does not exist.
std::optional<QByteArray> readCodeFile(const QString& path) {
    agentfiles::OpenedFile file;
    try {
        agentfiles::openForReading(file, path, false);
    } catch (const AgentError& e) {
        if (e.systemError() == ENOENT) return std::nullopt;
        // A symbolic link (ELOOP) or a socket (ENXIO) is not the private file the setup leaves.
        if (e.systemError() == ELOOP || e.systemError() == ENXIO) throw notPrivate(path, "not a regular file");
        throw;
    }
    if (!S_ISREG(file.info.st_mode)) throw notPrivate(path, "not a regular file");
    if ((file.info.st_mode & 07777) != 0600) throw notPrivate(path, "not private to the owner (0600)");
    if (file.info.st_size > AgentOwnerEnrollmentFile::kMaxCodeFileBytes) throw notPrivate(path, "larger than 4,096 bytes");
    QByteArray bytes = agentfiles::readUpTo(file.fd, AgentOwnerEnrollmentFile::kMaxCodeFileBytes + 1, path);
    if (bytes.size() > AgentOwnerEnrollmentFile::kMaxCodeFileBytes) throw notPrivate(path, "larger than 4,096 bytes");
    return bytes;
}

QString utf8OrThrow(const QByteArray& bytes, const QString& path) {
    auto text = agentfiles::strictUtf8(bytes);
    if (!text) throw AgentError(AgentError::Code::fileReadUnknown, path + QStringLiteral(" is not UTF-8 text"));
    return *text;
}

}  // namespace

bool AgentOwnerEnrollmentFile::isValidCode(const QString& code) {
    const qsizetype bytes = code.toUtf8().size();
    if (bytes < 32 || bytes > 128) return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' ||
                        u == u'_';
        if (!ok) return false;
    }
    return true;
}

std::optional<AgentOwnerEnrollmentFile::Ticket> AgentOwnerEnrollmentFile::readTicket() const {
    TestDataIsolation::require(m_directory);
    const QString codePath = m_directory + QLatin1Char('/') + AgentFolder::enrollmentCodeFileName;
    const auto codeBytes = readCodeFile(codePath);
    if (!codeBytes) return std::nullopt;
    const QString code = utf8OrThrow(*codeBytes, codePath).trimmed();

    const QString serverPath = m_directory + QLatin1Char('/') + AgentFolder::serverFileName;
    const QString endpoint =
        utf8OrThrow(agentfiles::readSmallRegularFile(serverPath, agentfiles::kMaxAddressBytes), serverPath);

    if (!isValidCode(code)) throw unparsable("the enrolment code is not 32 to 128 letters, digits, '-' or '_'");
    const auto parsed = AgentEndpoint::parse(endpoint);
    if (!parsed || !parsed->acceptedForEnrolment()) throw unparsable("the enrolment address is not an accepted server address");
    return Ticket{endpoint, code};
}

void AgentOwnerEnrollmentFile::consume(const QString& endpoint, const QString& code) const {
    const auto ticket = readTicket();
    if (!ticket || ticket->code != code || ticket->endpoint != endpoint) return;
    const QString codePath = m_directory + QLatin1Char('/') + AgentFolder::enrollmentCodeFileName;
    if (::unlink(QFile::encodeName(codePath).constData()) != 0 && errno != ENOENT)
        throw AgentError::fromErrno(errno, codePath, true);
}

}  // namespace qiro
