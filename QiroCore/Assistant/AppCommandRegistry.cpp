#include "QiroCore/Assistant/AppCommandRegistry.h"

#include "QiroCore/Model/RecordJson.h"

#include <QChar>

#include <unordered_map>

namespace qiro::AppCommandRegistry {

namespace {

struct Row {
    std::string_view name;
    std::string_view arguments;
    Access access;
    Confirmation confirmation;
    std::string_view summary;
};

constexpr Row kRows[] = {
#define QIRO_ACTION_ROW(name, args, access, confirmation, summary) \
    {#name, args, Access::access, Confirmation::confirmation, summary},
    QIRO_APP_COMMANDS(QIRO_ACTION_ROW)
#undef QIRO_ACTION_ROW
};
static_assert(std::size(kRows) == kActionCount);

struct ReadRow {
    std::string_view name;
    std::string_view arguments;
};

constexpr ReadRow kReadRows[] = {{"none", ""},
#define QIRO_READ_ROW(name, args) {#name, args},
                                 QIRO_READ_TOOLS(QIRO_READ_ROW)
#undef QIRO_READ_ROW
};
static_assert(std::size(kReadRows) == 8);

constexpr std::string_view kAccessNames[] = {"read", "write", "navigation", "history", "control", "external"};
constexpr std::string_view kConfirmationNames[] = {"none", "bulk", "destructive", "proposal", "dialog"};

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList splitArguments(std::string_view joined) {
    if (joined.empty()) return {};
    return qs(joined).split(QLatin1Char(','));
}

template <typename Enum, std::size_t N, typename Names>
std::optional<Enum> lookUp(const Names& names, std::string_view raw) {
    static const std::unordered_map<std::string_view, Enum> byName = [&] {
        std::unordered_map<std::string_view, Enum> map;
        for (std::size_t i = 0; i < N; ++i) map.emplace(names(i), static_cast<Enum>(i));
        return map;
    }();
    const auto it = byName.find(raw);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

}  // namespace

const std::array<Action, kActionCount>& allActions() {
    static const std::array<Action, kActionCount> all = [] {
        std::array<Action, kActionCount> a{};
        for (int i = 0; i < kActionCount; ++i) a[i] = static_cast<Action>(i);
        return a;
    }();
    return all;
}

const std::array<Read, 8>& allReads() {
    static const std::array<Read, 8> all{Read::none,         Read::find_tasks,    Read::get_task,
                                         Read::free_time,    Read::list_projects, Read::list_labels,
                                         Read::list_filters, Read::agent_status};
    return all;
}

const QList<Tool>& tools() {
    static const QList<Tool> list = [] {
        QList<Tool> out;
        out.reserve(kActionCount);
        for (int i = 0; i < kActionCount; ++i) {
            const Row& row = kRows[i];
            out.append(Tool{static_cast<Action>(i), splitArguments(row.arguments), row.access, row.confirmation,
                            qs(row.summary)});
        }
        return out;
    }();
    return list;
}

const QList<ReadTool>& readTools() {
    static const QList<ReadTool> list = [] {
        QList<ReadTool> out;
        for (std::size_t i = 1; i < std::size(kReadRows); ++i)
            out.append(ReadTool{static_cast<Read>(i), splitArguments(kReadRows[i].arguments), Access::read,
                                Confirmation::none});
        return out;
    }();
    return list;
}

Tool tool(Action action) {
    return tools().at(static_cast<int>(action));
}

QString Tool::catalogueLine() const {
    QString line = qs(rawValue(action));
    line += QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QStringLiteral("): ");
    line += qs(rawValue(access)) + QStringLiteral(" / ") + qs(rawValue(confirmation));
    if (!summary.isEmpty()) line += QStringLiteral(" ") + QChar(0x2014) + QStringLiteral(" ") + summary;
    return line;
}

QString catalogueText() {
    QString text = QStringLiteral("App command tools (name(args): access / confirmation):\n");
    bool first = true;
    for (const Tool& t : tools()) {
        if (!first) text += QLatin1Char('\n');
        first = false;
        text += t.catalogueLine();
    }
    return text;
}

std::string_view rawValue(Action action) {
    return kRows[static_cast<int>(action)].name;
}

std::string_view rawValue(Read read) {
    return kReadRows[static_cast<int>(read)].name;
}

std::string_view rawValue(Access access) {
    return kAccessNames[static_cast<int>(access)];
}

std::string_view rawValue(Confirmation confirmation) {
    return kConfirmationNames[static_cast<int>(confirmation)];
}

std::optional<Action> actionFromRaw(std::string_view raw) {
    return lookUp<Action, kActionCount>([](std::size_t i) { return kRows[i].name; }, raw);
}

std::optional<Action> actionFromRaw(const QString& raw) {
    const QByteArray utf8 = raw.toUtf8();
    return actionFromRaw(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<Read> readFromRaw(std::string_view raw) {
    return lookUp<Read, std::size(kReadRows)>([](std::size_t i) { return kReadRows[i].name; }, raw);
}

std::optional<Access> accessFromRaw(std::string_view raw) {
    return lookUp<Access, std::size(kAccessNames)>([](std::size_t i) { return kAccessNames[i]; }, raw);
}

std::optional<Confirmation> confirmationFromRaw(std::string_view raw) {
    return lookUp<Confirmation, std::size(kConfirmationNames)>([](std::size_t i) { return kConfirmationNames[i]; },
                                                               raw);
}

Json toJson(Action action) {
    return std::string(rawValue(action));
}

Json toJson(Read read) {
    return std::string(rawValue(read));
}

Action actionFromJson(const Json& value, const std::string& path) {
    return recordjson::enumFrom<Action>(value, path, [](std::string_view raw) { return actionFromRaw(raw); });
}

Read readFromJson(const Json& value, const std::string& path) {
    return recordjson::enumFrom<Read>(value, path, [](std::string_view raw) { return readFromRaw(raw); });
}

QString title(Action action) {
    const std::string_view raw = rawValue(action);
    QString spaced;
    spaced.reserve(static_cast<qsizetype>(raw.size()) + 4);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        spaced += QLatin1Char(c);
        if (c >= 'a' && c <= 'z' && i + 1 < raw.size() && raw[i + 1] >= 'A' && raw[i + 1] <= 'Z')
            spaced += QLatin1Char(' ');
    }
    // Capitalise at white space only: "place_many" stays one word.
    QString titled;
    titled.reserve(spaced.size());
    bool wordStart = true;
    for (const QChar c : spaced) {
        if (c.isSpace()) {
            titled += c;
            wordStart = true;
        } else {
            titled += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        }
    }
    return titled;
}

bool needsOwnerConfirmation(Action action) {
    const Tool& record = tools().at(static_cast<int>(action));
    return record.confirmation == Confirmation::destructive || record.access == Access::external ||
           rawValue(action).starts_with("settings");
}

bool isOwnerOnly(Action action) {
    return action == Action::confirm;
}

}  // namespace qiro::AppCommandRegistry
