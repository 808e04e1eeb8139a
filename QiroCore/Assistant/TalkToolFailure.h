#pragma once
// The one error of the assistant's tools: a plain sentence for the owner. A tool
// throws it before it changes anything (unless its operation says otherwise);
// the dispatcher shows the sentence unchanged as the assistant's reply and
// replaces any other failure by a fixed sentence of its own. Never stored.
//
// A plain value; any thread.

#include <QByteArray>
#include <QString>
#include <exception>

namespace qiro {

class TalkToolFailure : public std::exception {
public:
    explicit TalkToolFailure(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Throws a TalkToolFailure carrying `message`.
[[noreturn]] void talkToolFailure(const QString& message);
// The same for one of the tools' fixed sentences.
[[noreturn]] void talkToolFailure(const char16_t* sentence);

}  // namespace qiro
