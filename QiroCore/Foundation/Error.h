#pragma once
// The core's one failure scheme: operations that can fail throw a qiro::Error
// (or a subclass per area). Each carries the plain sentence a user is shown;
// `detail()` is for logs and never holds secrets.

#include <QString>
#include <stdexcept>

namespace qiro {

class Error : public std::runtime_error {
public:
    explicit Error(QString userMessage, QString detail = {});
    const QString& userMessage() const noexcept { return m_userMessage; }
    const QString& detail() const noexcept { return m_detail; }

private:
    QString m_userMessage;
    QString m_detail;
};

}  // namespace qiro
