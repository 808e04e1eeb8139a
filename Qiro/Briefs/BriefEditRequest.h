#pragma once
// The request that asks the strong OpenRouter model for one minimal edit of a
// brief, and the reading of its reply. Nothing is applied here: the brief
// views show the proposal and the owner decides.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/Store/BriefDocument.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace qiro::BriefEditRequest {

// The system text (169 characters) and the instruction text (337).
const QString& systemText();
const QString& instructionText();
// The input object {"said", "project", "brief"} as compact JSON text.
QString input(const QString& said, const QString& project, const QString& brief);
// The strict schema of the four text members; "required" sorted.
QByteArray schema();
// The chat sent: the strong model, the client's default token limit and
// time-out, no session.
OpenRouterClient::Chat chat(const QString& said, const QString& project, const QString& brief, const QString& key);
// The reply's object as a BriefEdit. JsonError when it is not JSON;
// OpenRouterError(malformed) when it is not an object, a member of the four is
// missing or not a string, or the four hold more than 8,000 characters in all.
BriefEdit decode(const QByteArray& reply);
// Sends the request and decodes the answer; OpenRouterError(authentication)
// without a key, before anything is sent.
QCoro::Task<BriefEdit> propose(OpenRouterClient client, QString key, QString said, QString project, QString brief,
                               CancelToken cancel = {});

}  // namespace qiro::BriefEditRequest
