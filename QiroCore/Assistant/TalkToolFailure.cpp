#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro {

TalkToolFailure::TalkToolFailure(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

void talkToolFailure(const QString& message) {
    throw TalkToolFailure(message);
}

void talkToolFailure(const char16_t* sentence) {
    throw TalkToolFailure(QString::fromUtf16(sentence));
}

}  // namespace qiro
