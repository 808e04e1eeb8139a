// Writing and reading the whole store document (see StoreFormat.h for the
// layout). The task table is spliced in front as finished text; everything
// else is one JSON object serialised once.

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Rules/ProjectTree.h"

namespace qiro::StoreFormat {

namespace {

template <typename Record>
Json arrayOf(const QList<Record>& records) {
    Json array = Json::array();
    for (const Record& r : records) array.push_back(r.toJson());
    return array;
}

template <typename Record>
QList<Record> listOf(const Json& array, const std::string& path) {
    QList<Record> records;
    records.reserve(static_cast<qsizetype>(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) records.append(Record::fromJson(array[i], indexPath(path, i)));
    return records;
}

bool isDefault(const ReminderSettings& settings) {
    return settings == ReminderSettings{};
}

Snapshot decodeCompact(const Json& root) {
    Snapshot s;
    s.version = kVersion;
    if (const Json* reset = jsonMember(root, "resetSubtasks"); reset && (reset->is_boolean() || reset->is_number()))
        s.resetSubtasks = reset->is_boolean() ? reset->get<bool>() : reset->get<double>() != 0;
    if (const Json* settings = jsonMember(root, "reminderSettings"); settings && settings->is_object())
        s.reminderSettings = ReminderSettings::fromJson(*settings, "reminderSettings");

    const Json& projects = root["projects"];
    s.projects.reserve(static_cast<qsizetype>(projects.size()));
    for (const Json& p : projects) s.projects.append(decodeProject(p));

    s.tasks = decodeTasks(root["tasks"], s.projects);
    if (const Json* comments = jsonMember(root, "comments"); comments && comments->is_object())
        s.comments = decodeComments(*comments);
    if (const Json* completions = jsonMember(root, "completions"); completions && completions->is_object())
        s.completions = decodeCompletions(*completions);
    if (const Json* labels = jsonMember(root, "labels"); labels && labels->is_array()) {
        for (const Json& label : *labels) {
            if (label.is_string()) s.labels.append(text::fromUtf8(label.get_ref<const std::string&>()));
        }
    }
    if (const Json* about = jsonMember(root, "aboutMe"); about && about->is_string())
        s.aboutMe = text::fromUtf8(about->get_ref<const std::string&>());
    if (const Json* reminders = jsonMember(root, "reminders");
        reminders && reminders->is_array() && !reminders->empty())
        s.reminders = listOf<Reminder>(*reminders, "reminders");
    if (const Json* blocks = jsonMember(root, "dayBlocks"); blocks && blocks->is_array() && !blocks->empty())
        s.dayBlocks = listOf<DayBlock>(*blocks, "dayBlocks");
    if (const Json* sections = jsonMember(root, "sections"); sections && sections->is_array())
        s.sections = listOf<ProjectSection>(*sections, "sections");
    return s;
}

}  // namespace

QByteArray encode(const Snapshot& snapshot) {
    Json rest = Json::object();
    rest["version"] = kVersion;
    rest["comments"] = encodeComments(snapshot.comments);
    rest["completions"] = encodeCompletions(snapshot.completions);
    Json projects = Json::array();
    for (const Project& p : snapshot.projects) projects.push_back(encodeProject(p));
    rest["projects"] = std::move(projects);
    Json labels = Json::array();
    for (const QString& label : snapshot.labels) labels.push_back(toJson(label));
    rest["labels"] = std::move(labels);
    if (!snapshot.resetSubtasks) rest["resetSubtasks"] = false;
    if (!isDefault(snapshot.reminderSettings)) rest["reminderSettings"] = snapshot.reminderSettings.toJson();
    if (!snapshot.reminders.isEmpty()) rest["reminders"] = arrayOf(snapshot.reminders);
    if (snapshot.aboutMe) rest["aboutMe"] = toJson(*snapshot.aboutMe);
    if (!snapshot.sections.isEmpty()) rest["sections"] = arrayOf(snapshot.sections);
    if (!snapshot.dayBlocks.isEmpty()) rest["dayBlocks"] = arrayOf(snapshot.dayBlocks);

    const std::string text = writeJson(rest);
    if (text.empty() || text.front() != '{') throw JsonError("", "the store document did not serialise into an object");
    const std::string tasks = encodeTasks(snapshot.tasks, snapshot.projects);

    QByteArray out;
    out.reserve(static_cast<qsizetype>(9 + tasks.size() + text.size()));
    out.append("{\"tasks\":", 9);
    out.append(tasks.data(), static_cast<qsizetype>(tasks.size()));
    out.append(',');
    out.append(text.data() + 1, static_cast<qsizetype>(text.size() - 1));
    return out;
}

Snapshot decode(const QByteArray& bytes, bool repairTree) {
    const Json root = parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return decode(root, repairTree);
}

Snapshot decode(const Json& root, bool repairTree) {
    if (!root.is_object()) throw DocumentCorruptError(QStringLiteral("the top level is not an object"));
    const Json* version = jsonMember(root, "version");
    if (!version || !version->is_number()) throw DocumentCorruptError(QStringLiteral("the document has no version"));
    const double v = version->get<double>();
    if (!(v >= 1 && v < kVersion + 1))
        throw DocumentCorruptError(QStringLiteral("the document's version is not 1 to 5"));
    const std::int64_t whole = static_cast<std::int64_t>(v);
    const Json* projects = jsonMember(root, "projects");
    if (!projects || !projects->is_array())
        throw DocumentCorruptError(QStringLiteral("the document has no project list"));
    const Json* tasks = jsonMember(root, "tasks");
    if (!tasks) throw DocumentCorruptError(QStringLiteral("the document has no tasks"));

    Snapshot s = whole >= 2 && tasks->is_object() ? decodeCompact(root) : Snapshot::fromJson(root);
    if (repairTree)
        ProjectTree::repair(s.projects);
    else
        validateProjectLinks(s.projects);
    return s;
}

}  // namespace qiro::StoreFormat
