#pragma once
// The one error type of the hand-off area. Its codes follow the URL and file
// error codes the hand-off protocol is written against; every Qt network error,
// WebSocket close and errno is turned into one of them here and nowhere else.
// The owner never sees these: the application shows its own fixed sentences.
// `detail()` names the file or request; it never holds a key or a code.
//
// `AgentRefused` is the server turning a request down (400, 404, 409, 413);
// callers recognise it by its type and read the status.

#include "QiroCore/Foundation/Error.h"

#include <QAbstractSocket>
#include <QNetworkReply>

namespace qiro {

class AgentError : public Error {
public:
    enum class Code {
        // URL errors
        badURL,
        badServerResponse,
        userAuthenticationRequired,
        dataLengthExceedsMaximum,
        cannotParseResponse,
        noPermissionsToReadFile,
        timedOut,
        cancelled,
        cannotConnectToHost,
        networkConnectionLost,
        secureConnectionFailed,
        // file errors
        fileReadNoSuchFile,
        fileReadNoPermission,
        fileReadUnknown,
        fileWriteNoPermission,
        fileWriteOutOfSpace,
        fileWriteUnknown,
        // a JSON text that is not the expected record
        dataCorrupted,
        // the device key cannot be made, restored or used
        keyUnusable,
        signingFailed,
        // the server refused the request (AgentRefused)
        refused,
    };

    AgentError(Code code, QString detail = {}, int systemError = 0);

    Code code() const noexcept { return m_code; }
    // errno for file errors, the Qt error number for network errors, else 0.
    int systemError() const noexcept { return m_systemError; }
    static const char* codeName(Code code);

    // The mappings, in one place.
    static AgentError fromErrno(int errorNumber, const QString& path, bool writing);
    static AgentError fromNetwork(QNetworkReply::NetworkError error, const QString& detail);
    static AgentError fromSocket(QAbstractSocket::SocketError error, const QString& detail);

private:
    Code m_code;
    int m_systemError;
};

class AgentRefused : public AgentError {
public:
    explicit AgentRefused(int status);
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

}  // namespace qiro
