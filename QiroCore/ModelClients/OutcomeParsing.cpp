// Turning a task outcome answer into a reply, and finishing the OpenRouter task
// outcome request.

#include "QiroCore/Foundation/BoundedJson.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/OutcomeFinishing.h"
#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/ReplyCleaning.h"

#include <array>
#include <cmath>
#include <limits>

namespace qiro {
namespace {

constexpr int kMaxTextCharacters = 8000;
constexpr int kMaxOptionCharacters = 200;
constexpr qsizetype kOfferedOptions = 3;

[[noreturn]] void malformed(const char* what) {
    throw OpenRouterError(OpenRouterFailure::malformed, QString::fromLatin1(what));
}

// "suggested" as a whole number that fits an index (1 and 1.0; not 1.5).
std::optional<std::int64_t> integral(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(n);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double n = value.get<double>();
        if (std::isfinite(n) && std::floor(n) == n && std::abs(n) < 9.2e18)
            return static_cast<std::int64_t>(n);
    }
    return std::nullopt;
}

OpenRouterReply questionReply(const QString& text, const QStringList& answered, std::int64_t suggested) {
    if (suggested < 0 || suggested >= answered.size())
        malformed("the suggested option is not among the options");
    const QString suggestedChoice = answered[static_cast<qsizetype>(suggested)].trimmed();
    QStringList kept;
    for (const QString& option : answered) {
        const QString trimmed = option.trimmed();
        const bool tooLong =
            trimmed.size() > kMaxOptionCharacters && text::graphemeCount(trimmed) > kMaxOptionCharacters;
        if (trimmed.isEmpty() || tooLong || kept.contains(trimmed))
            continue;
        kept.append(trimmed);
    }
    QStringList offered = kept.mid(0, kOfferedOptions);
    if (!offered.contains(suggestedChoice) && kept.contains(suggestedChoice) && offered.size() == kOfferedOptions)
        offered[kOfferedOptions - 1] = suggestedChoice;
    if (offered.size() < 2 || !offered.contains(suggestedChoice))
        return OpenRouterReply::yoursReply(text);
    OpenRouterReply reply;
    reply.outcome = AgentHandoff::Outcome::question({text, offered, offered.indexOf(suggestedChoice)});
    reply.text = text;
    return reply;
}

}  // namespace

OpenRouterReply OpenRouterClient::parseOutcome(const QString& answer, Instant now, const CivilCalendar& calendar) {
    static const std::array<std::string_view, 7> kKeys{"kind",       "text",      "options", "suggested",
                                                       "operations", "selection", "index"};
    const QByteArray utf8 = answer.toUtf8();
    const std::optional<Json> parsed = parseBoundedJson(std::string_view(utf8.constData(), utf8.size()));
    if (!parsed || !parsed->is_object())
        malformed("the answer is not a JSON object");
    const Json& object = *parsed;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end())
            malformed("the answer has a key outside the outcome");
    const auto kind = object.find("kind");
    const auto textMember = object.find("text");
    if (kind == object.end() || !kind->is_string() || textMember == object.end() || !textMember->is_string())
        malformed("the answer has no kind or text");
    const QString text = QString::fromStdString(textMember->get<std::string>());
    // A text of at most 8,000 UTF-16 units has at most as many characters.
    if (text.trimmed().isEmpty() || (text.size() > kMaxTextCharacters && text::graphemeCount(text) > kMaxTextCharacters))
        malformed("the answer's text is blank or too long");
    const auto options = object.find("options");
    if (options == object.end() || !options->is_array() ||
        !std::all_of(options->begin(), options->end(), [](const Json& o) { return o.is_string(); }))
        malformed("the answer's options are not a list of texts");
    const auto suggestedMember = object.find("suggested");
    const std::optional<std::int64_t> suggested =
        suggestedMember == object.end() ? std::nullopt : integral(*suggestedMember);
    if (!suggested)
        malformed("the answer has no suggested index");

    const std::string& kindText = kind->get_ref<const std::string&>();
    if (kindText == "tools") {
        // An answer that proposes nothing is unreadable as a task change; the
        // intent decoder would refuse it with words for the model instead.
        const auto operations = object.find("operations");
        if (operations == object.end() || (operations->is_array() && operations->empty()))
            malformed("the answer proposes no task change");
        Json members = Json::object();
        for (const char* key : {"kind", "operations", "selection", "index"})
            if (const auto member = object.find(key); member != object.end())
                members[key] = *member;
        const QByteArray intentText = QByteArray::fromStdString(writeJson(members));
        TalkIntent intent = TalkIntent::decodeReply(QByteArrayView(intentText), now, calendar);
        if (intent.operations.isEmpty())
            malformed("the answer proposes no task change");
        OpenRouterReply reply;
        reply.outcome = AgentHandoff::Outcome::yours(text);
        reply.text = text;
        reply.taskIntent = std::move(intent);
        return reply;
    }
    if (kindText == "question") {
        QStringList answered;
        for (const Json& option : *options)
            answered.append(QString::fromStdString(option.get<std::string>()));
        return questionReply(text, answered, *suggested);
    }
    if (kindText == "yours")
        return OpenRouterReply::yoursReply(text);
    OpenRouterReply reply;
    reply.text = text;
    if (kindText == "done")
        reply.outcome = AgentHandoff::Outcome::done();
    else if (kindText == "ready")
        reply.outcome = AgentHandoff::Outcome::ready(QStringLiteral("Review"), text);
    else
        malformed("the answer's kind is unknown");
    return reply;
}

OpenRouterReply finishTaskOutcome(const std::optional<QByteArray>& answer, std::exception_ptr failure,
                                  const RouterReceipt& receipt, const OpenRouterResearch& research, Instant now,
                                  const CivilCalendar& calendar) {
    const qsizetype sourceCount = research.sources.size();
    const auto clean = [&](const QString& text) { return keepValidCitations(cleanMarkdownLinks(text), sourceCount); };

    OpenRouterReply reply;
    try {
        if (failure)
            std::rethrow_exception(failure);
        reply = OpenRouterClient::parseOutcome(QString::fromUtf8(answer.value_or(QByteArray())), now, calendar);
    } catch (const OpenRouterError& error) {
        if (error.failure() != OpenRouterFailure::malformed)
            throw;
        // The research alone still answers the task.
        const QString fallback = clean(research.text);
        if (fallback.isEmpty())
            throw;
        if (research.sources.isEmpty()) {
            reply = OpenRouterReply::yoursReply(fallback);
        } else {
            reply = OpenRouterReply{};
            reply.outcome = AgentHandoff::Outcome::ready(QStringLiteral("Review"), fallback);
            reply.text = fallback;
        }
    }

    const QString cleaned = clean(reply.text);
    if (cleaned != reply.text) {
        if (cleaned.isEmpty())
            throw OpenRouterError(OpenRouterFailure::malformed, QStringLiteral("the answer cleans to nothing"));
        reply = reply.replacingText(cleaned);
    }
    reply.sources = research.sources;
    reply.searches = research.searches;
    reply.outcomeCostMicros = receipt.cost();
    reply.costMicros = std::nullopt;
    if (research.costMicros && reply.outcomeCostMicros)
        if (const std::optional<long long> sum = checked::add(*research.costMicros, *reply.outcomeCostMicros))
            reply.costMicros = *sum;
    return reply;
}

}  // namespace qiro
