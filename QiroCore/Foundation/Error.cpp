#include "QiroCore/Foundation/Error.h"

namespace qiro {

Error::Error(QString userMessage, QString detail)
    : std::runtime_error(userMessage.toStdString() + (detail.isEmpty() ? "" : " (" + detail.toStdString() + ")")),
      m_userMessage(std::move(userMessage)), m_detail(std::move(detail)) {}

}  // namespace qiro
