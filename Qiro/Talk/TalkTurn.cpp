#include "Qiro/Talk/TalkTurn.h"

#include "QiroCore/Assistant/TalkDayKey.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

namespace qiro {

namespace {

// A request that got no reply has nothing to settle: the turn's hold goes
// back; the task's own hold goes back only when nothing was sent, since the
// provider may still bill a request that went out.
QCoro::Task<QByteArray> openRouterStep(OpenRouterClient client, OpenRouterClient::Chat chat,
                                       std::shared_ptr<TalkTurnSpend> spend, std::int64_t reserved,
                                       CancelToken cancel, TalkStepAccount account) {
    auto settled = std::make_shared<bool>(false);
    chat.settleCost = [spend, reserved, settled, account](std::optional<std::int64_t> cost) -> QCoro::Task<> {
        *settled = true;
        spend->settle(cost, reserved);
        if (account.settle)
            account.settle(cost, reserved);
        co_return;
    };
    std::exception_ptr failure;
    try {
        co_return co_await client.respond(std::move(chat), cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*settled) {
        spend->release(reserved);
        if (account.release && sentNothing(failure))
            account.release(reserved);
    }
    std::rethrow_exception(failure);
}

QCoro::Task<QByteArray> localStep(OllamaClient client, OllamaClient::Chat chat, CancelToken cancel) {
    co_return co_await client.respond(std::move(chat), cancel);
}

// The hand-off server reports no cost: what an answered step reserved stays
// held for the rest of the turn, so a long hosted turn meets the cap like any
// other. A step that got no reply gives its hold back.
QCoro::Task<QByteArray> handoffStep(TalkLink link, QString json, std::shared_ptr<TalkTurnSpend> spend,
                                    std::int64_t reserved, std::shared_ptr<TalkReplyCapture> capture,
                                    CancelToken cancel) {
    std::exception_ptr failure;
    QByteArray reply;
    try {
        reply = co_await link(std::move(json), cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        spend->release(reserved);
        std::rethrow_exception(failure);
    }
    if (capture)
        capture->record(QString::fromUtf8(reply));
    co_return reply;
}

}  // namespace

TalkRoute::Kind TalkRoute::choose(const std::optional<QString>& key, const std::optional<QString>& localModel,
                                  bool hasLink) {
    if (key)
        return Kind::openRouter;
    if (localModel)
        return Kind::local;
    if (hasLink)
        return Kind::handoff;
    return Kind::none;
}

Json talkContextDocument(const QString& words, const QList<QPair<QString, QString>>& history, Instant now,
                         const CivilCalendar& calendar, bool hasLastResult, const QList<Project>& projects,
                         const QStringList& labels) {
    Json doc = Json::object();
    doc["version"] = 2;
    doc["message"] = toJson(words);
    Json past = Json::array();
    for (const auto& [role, text] : history) {
        Json entry = Json::object();
        entry["role"] = toJson(role);
        entry["text"] = toJson(text);
        past.push_back(std::move(entry));
    }
    doc["history"] = std::move(past);
    doc["today"] = toJson(talkDayKey(now, calendar));
    doc["timeZone"] = toJson(calendar.timeZoneId());
    // ISO 8601 in UTC to the second.
    QString iso = now.isoString();
    if (const qsizetype dot = iso.indexOf(u'.'); dot >= 0)
        iso = iso.left(dot) + QStringLiteral("Z");
    doc["currentTime"] = toJson(iso);
    doc["hasLastResult"] = hasLastResult;
    Json names = Json::array();
    for (const Project& project : projects) {
        if (!project.isArchived())
            names.push_back(toJson(project.name));
    }
    doc["projects"] = std::move(names);
    Json labelNames = Json::array();
    for (const QString& label : labels)
        labelNames.push_back(toJson(label));
    doc["labels"] = std::move(labelNames);
    return doc;
}

TalkStep talkStepRequest(TalkRoute route, QString instructions, QByteArray schema,
                         std::shared_ptr<TalkTurnSpend> spend, std::shared_ptr<TalkReplyCapture> capture,
                         QString sessionID, CancelToken cancel, TalkStepAccount account) {
    return [route = std::move(route), instructions = std::move(instructions), schema = std::move(schema),
            spend = std::move(spend), capture = std::move(capture), sessionID = std::move(sessionID), cancel,
            account = std::move(account)](QString input, std::optional<QString> note) -> QCoro::Task<QByteArray> {
        // 1. Reserve before anything is sent; the local route costs nothing.
        std::int64_t reserved = 0;
        if (route.kind != TalkRoute::Kind::local && route.kind != TalkRoute::Kind::none) {
            reserved = estimateStepReserve(input, instructions, schema.size(), note);
            spend->reserve(reserved);
        }
        ReplyObserver observe;
        if (capture)
            observe = [capture](const QString& text) { capture->record(text); };
        switch (route.kind) {
        case TalkRoute::Kind::openRouter: {
            if (account.reserve) {
                try {
                    account.reserve(reserved);
                } catch (...) {
                    spend->release(reserved);
                    throw;
                }
            }
            OpenRouterClient::Chat chat;
            chat.input = std::move(input);
            chat.instructions = instructions;
            chat.schema = schema;
            chat.model = OpenRouterClient::Model::fast;
            chat.key = *route.routerKey;
            chat.maxTokens = 4096;
            chat.sessionID = sessionID;
            chat.note = std::move(note);
            chat.observeReply = std::move(observe);
            return openRouterStep(route.routerClient, std::move(chat), spend, reserved, cancel, account);
        }
        case TalkRoute::Kind::local: {
            OllamaClient::Chat chat;
            chat.input = std::move(input);
            chat.instructions = note ? instructions + QLatin1Char('\n') + *note : instructions;
            chat.schema = schema;
            chat.model = *route.localModelName;
            chat.maxTokens = 4096;
            chat.observeReply = std::move(observe);
            return localStep(*route.localClient, std::move(chat), cancel);
        }
        case TalkRoute::Kind::handoff: {
            Json request;
            try {
                request = parseJson(input.toStdString());
                if (!request.is_object())
                    throw JsonError({}, "expected an object");
                request["instructions"] = toJson(note ? instructions + QLatin1Char('\n') + *note : instructions);
                request["sessionID"] = toJson(sessionID);
            } catch (...) {
                spend->release(reserved);
                throw;
            }
            const std::string json = writeJson(request);
            return handoffStep(route.link, QString::fromStdString(json), spend, reserved, capture, cancel);
        }
        case TalkRoute::Kind::none:
            break;
        }
        throw OpenRouterError(OpenRouterFailure::authentication);
    };
}

}  // namespace qiro
