#pragma once
// What the model clients use of the assistant's intent layer: the context
// compiler's render, the operation schema, the day-schedule text, the public web
// address filter and the intent reply decoder. They are reached through this one
// small interface, so the clients build and are tested on their own; the
// standard layer forwards to the assistant's own functions.
//
// Pure functions of their arguments; main thread (the decoder reads the calendar).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace qiro {

class TalkIntent;

// A decoded task intent and how many operations it holds.
struct DecodedTaskIntent {
    std::shared_ptr<const TalkIntent> intent;
    qsizetype operations = 0;
};

class IntentLayer {
public:
    virtual ~IntentLayer() = default;

    // ContextCompiler::render: one compact JSON object of the pairs in order
    // (nested keys sorted); throws the writer's error.
    virtual QByteArray render(const QList<std::pair<QString, Json>>& pairs) const = 0;
    // TalkOperation::schema: the JSON schema of one operation.
    virtual Json operationSchema() const = 0;
    // TalkOperation::dayScheduleText.
    virtual QString dayScheduleText() const = 0;
    // publicWebURL: the normalised public https address, or none.
    virtual std::optional<QUrl> publicWebURL(const QString& address) const = 0;
    // TalkIntent::decodeReply of one intent object; throws the decoder's own errors.
    virtual DecodedTaskIntent decodeTaskIntent(QByteArrayView json, Instant now, const CivilCalendar& calendar) const = 0;

    // The assistant's own layer; none until it is wired in.
    static std::shared_ptr<const IntentLayer> standard();
};

}  // namespace qiro
