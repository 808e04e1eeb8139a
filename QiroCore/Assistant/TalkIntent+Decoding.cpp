// Reading a model's reply as an intent: the fixed repairs and the checks, in
// their order; the first failure ends the call with its sentence.

#include "QiroCore/Assistant/TalkIntent.h"

#include "QiroCore/Foundation/Text.h"

#include <QHash>

#include <charconv>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace qiro {

namespace {

// MARK: Sentences for the model

const QString kSizeSentence = QStringLiteral("Return one UTF-8 JSON object within the reply size limit.");
const QString kNotJsonSentence =
    QStringLiteral("The reply is not valid JSON; return one complete JSON object matching the schema.");
const QString kNotObjectSentence = QStringLiteral("Return one JSON object, without prose or a list.");
const QString kKeysSentence =
    QStringLiteral("Include kind and only the fields in the intent schema; never return task IDs or rows.");
const QString kExplicitActionSentence =
    QStringLiteral("Actions must explicitly include action, scope and selection; do not default a write target.");
const QString kOperationKeysSentence =
    QStringLiteral("Operations need a known action and explicit scope; names and values only, never IDs.");
const QString kBoundsSentence = QStringLiteral("Use the schema's field sizes and numeric bounds.");
const QString kDatesSentence =
    QStringLiteral("Dates must be real YYYY-MM-DD days; range requires inclusive from and to with from <= to.");
const QString kCompletionSentence = QStringLiteral(
    "Completion ranges require status=done and inclusive completedFrom/completedTo days with "
    "completedFrom <= completedTo.");
const QString kActionChoiceSentence =
    QStringLiteral("An action needs an action choice; reschedule also needs a YYYY-MM-DD date.");
const QString kOperationsSentence =
    QStringLiteral("Use at most twenty bounded operations with known actions and explicit targets.");
const QString kInvalidTypeSentence =
    QStringLiteral("A field has an invalid type or enum choice; use the supplied schema.");
const QString kIncompleteSentence =
    QStringLiteral("The reply was not a complete JSON intent matching the supplied schema.");

constexpr qsizetype kMaxReplyBytes = 64000;
// Deeper replies are refused as not JSON: no intent nests more than a few levels,
// and every tree walk below stays shallow.
constexpr int kMaxNesting = 64;

[[noreturn]] void refuse(const QString& sentence) {
    throw TalkIntent::FormatFailure(sentence);
}

// MARK: Text

bool isValidUtf8(QByteArrayView data) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Whether the JSON text keeps within kMaxNesting levels of arrays and objects
// (strings are skipped, so brackets inside them do not count).
bool nestingWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The folded form: lower case, letters and numbers only ("Needs you" -> "needsyou").
QString folded(const QString& s) {
    const QString lower = s.toLower();
    QString out;
    out.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower[i];
        if (c.isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate()) {
            if (QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, lower[i + 1]))) {
                out += c;
                out += lower[i + 1];
            }
            ++i;
        } else if (c.isLetterOrNumber()) {
            out += c;
        }
    }
    return out;
}

QString folded(const Json& stringValue) {
    return folded(QString::fromStdString(stringValue.get_ref<const std::string&>()));
}

bool graphemesAtMost(const QString& s, int limit) {
    // A grapheme holds at least one UTF-16 unit: short texts need no counting.
    return s.size() <= limit || text::graphemeCount(s) <= limit;
}

// Swift-style whole decimal integer: an optional sign, then ASCII digits only.
std::optional<std::int64_t> decimalInteger(const std::string& s) {
    std::string_view v = s;
    if (v.empty()) return std::nullopt;
    if (v.front() == '+') {
        v.remove_prefix(1);
        if (v.empty() || v.front() == '-' || v.front() == '+') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return value;
}

// MARK: Tables

const std::unordered_set<std::string>& schemaKeys() {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> out;
        for (std::string_view k : TalkIntent::keys()) out.emplace(k);
        return out;
    }();
    return keys;
}

const std::unordered_set<std::string>& operationKeys() {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> out;
        for (std::string_view k : TalkOperation::keys()) out.emplace(k);
        return out;
    }();
    return keys;
}

// The encoded empty intent: the value of every key a reply leaves out.
const Json& intentDefaults() {
    static const Json defaults = TalkIntent().toJson();
    return defaults;
}

// The operation keys that have a default ("ids", "action" and "scope" have none).
const Json& operationDefaults() {
    static const Json defaults = [] {
        Json o = Json::object();
        for (const char* key : {"target", "project", "section", "destination", "value"}) o[key] = "";
        o["values"] = Json::array();
        o["number"] = 0;
        for (const char* key : {"notes", "due", "start", "recurrence", "reminder"}) o[key] = "";
        o["reminderOffset"] = -1;
        o["duration"] = 0;
        return o;
    }();
    return defaults;
}

struct EnumField {
    const char* key;
    QHash<QString, QString> aliases;  // folded form -> raw value
    QStringList allowed;              // raw values
};

template <typename Enum>
QStringList allowedValues() {
    QStringList out;
    for (Enum v : talkIntentEnumCases<Enum>()) {
        const std::string_view raw = rawValue(v);
        out.append(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    return out;
}

QHash<QString, QString> aliasTable(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    QHash<QString, QString> out;
    for (const auto& [from, to] : pairs) out.insert(QString::fromLatin1(from), QString::fromLatin1(to));
    return out;
}

const QList<EnumField>& enumFields() {
    static const QList<EnumField> fields{
        {"kind",
         aliasTable({{"lookup", "query"},
                     {"list", "query"},
                     {"referent", "reference"},
                     {"plainchat", "chat"},
                     {"completed", "query"},
                     {"completedtasks", "query"},
                     {"finished", "query"}}),
         allowedValues<TalkIntent::Kind>()},
        {"due",
         aliasTable({{"todayonly", "todayOnly"},
                     {"daterange", "range"},
                     {"exact", "range"},
                     {"on", "range"},
                     {"nodate", "undated"}}),
         allowedValues<TalkIntent::DateFilter>()},
        {"status",
         aliasTable({{"needsyou", "needsYou"},
                     {"needsowner", "needsYou"},
                     {"withagent", "withAgent"},
                     {"completed", "done"},
                     {"complete", "done"},
                     {"finished", "done"},
                     {"closed", "done"},
                     {"completedtasks", "done"},
                     {"completedonly", "done"},
                     {"readyforyou", "ready"},
                     {"readyforreview", "ready"},
                     {"review", "ready"},
                     {"toreview", "ready"}}),
         allowedValues<TalkIntent::Status>()},
        {"field",
         aliasTable({{"", "none"},
                     {"notes", "description"},
                     {"duedate", "due"},
                     {"date", "due"},
                     {"when", "due"},
                     {"label", "labels"},
                     {"tags", "labels"}}),
         allowedValues<TalkIntent::Field>()},
        {"scope", aliasTable({{"lastresult", "last"}, {"lastset", "last"}, {"referenced", "last"}}),
         allowedValues<TalkIntent::Scope>()},
        {"selection", aliasTable({{"ordinal", "index"}}), allowedValues<TalkIntent::Selection>()},
        {"action", aliasTable({{"checkoff", "complete"}, {"delegate", "start"}}), allowedValues<TalkIntent::Action>()},
    };
    return fields;
}

const char* const kDayFields[] = {"from", "to", "completedFrom", "completedTo", "date"};

// MARK: Steps

std::string textOf(const Json& v) {
    return v.is_string() ? v.get<std::string>() : std::string();
}

bool isEmptyList(const Json& v) {
    return v.is_array() && v.empty();
}

bool isNone(const Json& v) {
    return v.is_string() && v.get_ref<const std::string&>() == "none";
}

std::string dayOffsetText(Instant now, const CivilCalendar& calendar, int days) {
    const CivilDate today = calendar.date(now);
    return TalkIntent::dayText(CivilDate::fromDayNumber(today.dayNumber() + days)).toStdString();
}

// Steps 1-5: the reply's object, or a refusal.
Json readObject(QByteArrayView data) {
    if (data.size() > kMaxReplyBytes || !isValidUtf8(data)) refuse(kSizeSentence);
    QString text = QString::fromUtf8(data).trimmed();
    if (text.startsWith(QLatin1String("```")) && text.endsWith(QLatin1String("```")) &&
        text.contains(QLatin1Char('\n'))) {
        const qsizetype start = text.indexOf(QLatin1Char('\n')) + 1;
        const qsizetype end = text.size() - 3;
        text = start < end ? text.mid(start, end - start).trimmed() : QString();
    }
    const QByteArray utf8 = text.toUtf8();
    const std::string_view json(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!nestingWithinLimit(json)) refuse(kNotJsonSentence);
    Json value;
    try {
        value = parseJson(json);
    } catch (const JsonError&) {
        refuse(kNotJsonSentence);
    }
    if (!value.is_object() && !value.is_array()) refuse(kNotJsonSentence);
    if (!value.is_object()) refuse(kNotObjectSentence);
    return value;
}

void checkOperationBounds(const TalkOperation& op) {
    bool ok = true;
    if (op.ids) {
        ok = op.ids->size() <= 100 && QSet<QUuid>(op.ids->begin(), op.ids->end()).size() == op.ids->size();
    }
    ok = ok && op.number >= 0 && op.number <= 100000 && op.reminderOffset >= -1 && op.reminderOffset <= 100000 &&
         op.duration >= 0 && op.duration <= 600;
    ok = ok && graphemesAtMost(op.notes, 8000) && graphemesAtMost(op.value, 8000);
    for (const QString* s :
         {&op.due, &op.start, &op.recurrence, &op.reminder, &op.target, &op.project, &op.section, &op.destination})
        ok = ok && graphemesAtMost(*s, 500);
    ok = ok && op.values.size() <= 30;
    for (const QString& v : op.values) ok = ok && graphemesAtMost(v, 2000);
    if (!ok) refuse(kOperationsSentence);
}

// Steps 21-25 on the decoded intent.
void checkIntent(const TalkIntent& intent, const CivilCalendar& calendar) {
    bool inBounds = intent.priority >= 0 && intent.priority <= 4 && intent.limit >= 1 && intent.limit <= 100 &&
                    intent.index >= 0 && intent.index <= 100000 && graphemesAtMost(intent.reply, 8000);
    for (const QString* s :
         {&intent.project, &intent.section, &intent.parent, &intent.label, &intent.text, &intent.title})
        inBounds = inBounds && graphemesAtMost(*s, 500);
    if (!inBounds) refuse(kBoundsSentence);

    for (const QString* day : {&intent.from, &intent.to, &intent.completedFrom, &intent.completedTo, &intent.date})
        if (!day->isEmpty() && !TalkIntent::parseDay(*day, calendar)) refuse(kDatesSentence);
    if (intent.due == TalkIntent::DateFilter::range &&
        (intent.from.isEmpty() || intent.to.isEmpty() || intent.to < intent.from))
        refuse(kDatesSentence);

    if (!intent.completedFrom.isEmpty()) {
        if (intent.status != TalkIntent::Status::done || intent.completedTo.isEmpty() ||
            intent.completedTo < intent.completedFrom)
            refuse(kCompletionSentence);
    } else if (!intent.completedTo.isEmpty()) {
        refuse(kCompletionSentence);
    }

    if ((intent.kind == TalkIntent::Kind::action && intent.action == TalkIntent::Action::none) ||
        (intent.action == TalkIntent::Action::reschedule && intent.date.isEmpty()))
        refuse(kActionChoiceSentence);

    if (intent.readIDs.size() > 100 || intent.operations.size() > 20 ||
        (intent.kind == TalkIntent::Kind::tools && intent.operations.isEmpty() &&
         intent.read == AppCommandRegistry::Read::none))
        refuse(kOperationsSentence);
    for (const TalkOperation& op : intent.operations) checkOperationBounds(op);
}

}  // namespace

TalkIntent TalkIntent::decodeReply(QByteArrayView data, Instant now, const CivilCalendar& calendar) {
    Json object = readObject(data);

    // Keys (steps 6-8).
    std::unordered_set<std::string> explicitKeys;
    for (const auto& [key, value] : object.items()) {
        if (!schemaKeys().contains(key)) refuse(kKeysSentence);
        if (!value.is_null()) explicitKeys.insert(key);
    }
    if (!explicitKeys.contains("kind") || !object["kind"].is_string()) refuse(kKeysSentence);
    for (const auto& [key, value] : intentDefaults().items()) {
        Json& slot = object[key];
        if (slot.is_null()) slot = value;
    }

    // Enumeration words (steps 9-11).
    const QString sentKind = folded(object["kind"]);
    for (const EnumField& field : enumFields()) {
        Json& slot = object[field.key];
        if (!slot.is_string()) continue;
        const QString form = folded(slot);
        if (const auto alias = field.aliases.constFind(form); alias != field.aliases.constEnd()) {
            slot = alias->toStdString();
            continue;
        }
        for (const QString& allowed : field.allowed) {
            if (folded(allowed) == form) {
                slot = allowed.toStdString();
                break;
            }
        }
    }
    if (sentKind == QLatin1String("completed") || sentKind == QLatin1String("completedtasks") ||
        sentKind == QLatin1String("finished"))
        object["status"] = "done";
    if (textOf(object["kind"]) == "action") {
        for (const char* key : {"action", "scope", "selection"})
            if (!explicitKeys.contains(key)) refuse(kExplicitActionSentence);
    }

    // Days (steps 12-14).
    if (Json& due = object["due"]; due.is_string()) {
        const QString form = folded(due);
        const int offset = form == QLatin1String("tomorrow") ? 1 : form == QLatin1String("yesterday") ? -1 : 0;
        if (offset != 0) {
            const std::string day = dayOffsetText(now, calendar, offset);
            due = "range";
            object["from"] = day;
            object["to"] = day;
        }
    }
    for (const char* key : kDayFields) {
        Json& slot = object[key];
        if (!slot.is_string()) continue;
        const QString form = folded(slot);
        if (form == QLatin1String("today"))
            slot = dayOffsetText(now, calendar, 0);
        else if (form == QLatin1String("tomorrow"))
            slot = dayOffsetText(now, calendar, 1);
        else if (form == QLatin1String("yesterday"))
            slot = dayOffsetText(now, calendar, -1);
    }
    if (textOf(object["due"]) == "range") {
        const std::string from = textOf(object["from"]);
        const std::string to = textOf(object["to"]);
        const std::string date = textOf(object["date"]);
        if (!from.empty() && to.empty())
            object["to"] = from;
        else if (from.empty() && !to.empty())
            object["from"] = to;
        else if (from.empty() && to.empty() && !date.empty())
            object["from"] = object["to"] = date;
    }

    // Scalars (steps 15-16).
    if (Json& flag = object["hasReminder"]; flag.is_string()) {
        const QString form = folded(flag);
        flag = form == QLatin1String("true") || form == QLatin1String("yes");
    }
    for (const char* key : {"priority", "limit", "index"}) {
        Json& slot = object[key];
        if (!slot.is_string()) continue;
        if (const auto number = decimalInteger(slot.get_ref<const std::string&>())) slot = *number;
    }

    // Operations (step 17).
    if (Json& ops = object["operations"];
        ops.is_array() && std::all_of(ops.begin(), ops.end(), [](const Json& o) { return o.is_object(); })) {
        for (Json& op : ops) {
            for (const auto& [key, _] : op.items())
                if (!operationKeys().contains(key)) refuse(kOperationKeysSentence);
            const auto action = op.find("action");
            const auto scope = op.find("scope");
            if (action == op.end() || !action->is_string() || scope == op.end() || !scope->is_string())
                refuse(kOperationKeysSentence);
            Json completed = operationDefaults();
            for (auto& [key, value] : op.items()) completed[key] = std::move(value);
            op = std::move(completed);
        }
    }

    // Kind repairs (steps 18-19).
    if (textOf(object["kind"]) == "tools" && isEmptyList(object["operations"]) && isNone(object["read"]) &&
        object["reply"].is_string() && !QString::fromStdString(textOf(object["reply"])).trimmed().isEmpty())
        object["kind"] = "chat";
    if (textOf(object["kind"]) == "chat" && isNone(object["read"]) && isNone(object["action"]) &&
        isEmptyList(object["operations"])) {
        object["completedFrom"] = "";
        object["completedTo"] = "";
    }

    // Decoding (step 20) straight from the repaired tree; a JsonError passes on.
    TalkIntent intent = TalkIntent::fromJson(object);

    checkIntent(intent, calendar);  // steps 21-25
    intent.origin = Origin::modelReply;
    return intent;
}

QString TalkIntent::formatFailure(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const FormatFailure*>(&error)) return failure->reason();
    if (dynamic_cast<const JsonError*>(&error)) return kInvalidTypeSentence;
    return kIncompleteSentence;
}

QString TalkIntent::formatFailure(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return formatFailure(e);
    } catch (...) {
    }
    return kIncompleteSentence;
}

}  // namespace qiro
