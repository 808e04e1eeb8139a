#include "QiroCore/Handoff/AgentError.h"

#include <cerrno>
#include <cstring>

namespace qiro {

namespace {

QString sentenceFor(AgentError::Code code) {
    using C = AgentError::Code;
    switch (code) {
    case C::fileReadNoSuchFile:
    case C::fileReadNoPermission:
    case C::fileReadUnknown:
    case C::noPermissionsToReadFile:
        return QStringLiteral("Couldn't read the hand-off files. Your tasks are still here.");
    case C::fileWriteNoPermission:
    case C::fileWriteOutOfSpace:
    case C::fileWriteUnknown:
        return QStringLiteral("Couldn't save the hand-off files. Your tasks are still here.");
    case C::keyUnusable:
    case C::signingFailed:
        return QStringLiteral("Couldn't use this computer's hand-off key.");
    case C::refused:
        return QStringLiteral("The hand-off server turned this request down.");
    default:
        return QStringLiteral("Couldn't reach the hand-off server.");
    }
}

}  // namespace

AgentError::AgentError(Code code, QString detail, int systemError)
    : Error(sentenceFor(code), detail.isEmpty() ? QString::fromLatin1(codeName(code))
                                                : QString::fromLatin1(codeName(code)) + QStringLiteral(": ") + detail),
      m_code(code),
      m_systemError(systemError) {}

const char* AgentError::codeName(Code code) {
    using C = Code;
    switch (code) {
    case C::badURL: return "badURL";
    case C::badServerResponse: return "badServerResponse";
    case C::userAuthenticationRequired: return "userAuthenticationRequired";
    case C::dataLengthExceedsMaximum: return "dataLengthExceedsMaximum";
    case C::cannotParseResponse: return "cannotParseResponse";
    case C::noPermissionsToReadFile: return "noPermissionsToReadFile";
    case C::timedOut: return "timedOut";
    case C::cancelled: return "cancelled";
    case C::cannotConnectToHost: return "cannotConnectToHost";
    case C::networkConnectionLost: return "networkConnectionLost";
    case C::secureConnectionFailed: return "secureConnectionFailed";
    case C::fileReadNoSuchFile: return "fileReadNoSuchFile";
    case C::fileReadNoPermission: return "fileReadNoPermission";
    case C::fileReadUnknown: return "fileReadUnknown";
    case C::fileWriteNoPermission: return "fileWriteNoPermission";
    case C::fileWriteOutOfSpace: return "fileWriteOutOfSpace";
    case C::fileWriteUnknown: return "fileWriteUnknown";
    case C::dataCorrupted: return "dataCorrupted";
    case C::keyUnusable: return "keyUnusable";
    case C::signingFailed: return "signingFailed";
    case C::refused: return "refused";
    }
    return "unknown";
}

AgentError AgentError::fromErrno(int errorNumber, const QString& path, bool writing) {
    const QString detail = path + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errorNumber)) + QLatin1Char(')');
    if (writing) {
        switch (errorNumber) {
        case EACCES:
        case EPERM:
        case EROFS: return AgentError(Code::fileWriteNoPermission, detail, errorNumber);
        case ENOSPC:
        case EDQUOT: return AgentError(Code::fileWriteOutOfSpace, detail, errorNumber);
        default: return AgentError(Code::fileWriteUnknown, detail, errorNumber);
        }
    }
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR: return AgentError(Code::fileReadNoSuchFile, detail, errorNumber);
    case EACCES:
    case EPERM: return AgentError(Code::fileReadNoPermission, detail, errorNumber);
    default: return AgentError(Code::fileReadUnknown, detail, errorNumber);
    }
}

AgentError AgentError::fromNetwork(QNetworkReply::NetworkError error, const QString& detail) {
    using E = QNetworkReply::NetworkError;
    const int number = static_cast<int>(error);
    switch (error) {
    case E::TimeoutError:
    case E::OperationCanceledError:  // only the transfer time-out aborts without our own verdict
    case E::ProxyTimeoutError: return AgentError(Code::timedOut, detail, number);
    case E::ConnectionRefusedError:
    case E::HostNotFoundError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyNotFoundError:
    case E::NetworkSessionFailedError: return AgentError(Code::cannotConnectToHost, detail, number);
    case E::RemoteHostClosedError:
    case E::ContentReSendError:  // closed before any reply; Qt was not allowed to send it again
    case E::ProxyConnectionClosedError:
    case E::TemporaryNetworkFailureError:
    case E::UnknownNetworkError: return AgentError(Code::networkConnectionLost, detail, number);
    case E::SslHandshakeFailedError:
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError: return AgentError(Code::secureConnectionFailed, detail, number);
    default: return AgentError(Code::badServerResponse, detail, number);
    }
}

AgentError AgentError::fromSocket(QAbstractSocket::SocketError error, const QString& detail) {
    using E = QAbstractSocket::SocketError;
    const int number = static_cast<int>(error);
    switch (error) {
    case E::SocketTimeoutError:
    case E::ProxyConnectionTimeoutError: return AgentError(Code::timedOut, detail, number);
    case E::ConnectionRefusedError:
    case E::HostNotFoundError:
    case E::NetworkError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyNotFoundError: return AgentError(Code::cannotConnectToHost, detail, number);
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError: return AgentError(Code::networkConnectionLost, detail, number);
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError: return AgentError(Code::secureConnectionFailed, detail, number);
    default: return AgentError(Code::badServerResponse, detail, number);
    }
}

AgentRefused::AgentRefused(int status)
    : AgentError(Code::refused, QStringLiteral("HTTP ") + QString::number(status), status), m_status(status) {}

}  // namespace qiro
