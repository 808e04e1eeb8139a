#include "QiroCore/ModelClients/TaskOutcomeInput.h"

#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/TaskOutcomeTexts.h"

namespace qiro {
namespace {

Json utf8String(const QByteArray& utf8) {
    return Json(utf8.toStdString());
}

Json stringEnum(std::initializer_list<const char*> values) {
    Json list = Json::array();
    for (const char* v : values)
        list.push_back(v);
    return Json{{"type", "string"}, {"enum", std::move(list)}};
}

Json outcomeProperties(bool tools) {
    Json properties = Json::object();
    properties["kind"] = tools ? stringEnum({"done", "ready", "question", "yours", "tools"})
                               : stringEnum({"done", "ready", "question", "yours"});
    properties["text"] = Json{{"type", "string"}};
    properties["options"] = Json{{"type", "array"}, {"items", Json{{"type", "string"}}}};
    properties["suggested"] = Json{{"type", "integer"}};
    return properties;
}

}  // namespace

Json taskOutcomeSchema() {
    Json schema = Json::object();
    schema["type"] = "object";
    schema["additionalProperties"] = false;
    schema["properties"] = outcomeProperties(false);
    schema["required"] = Json::array({"kind", "text", "options", "suggested"});
    return schema;
}

Json taskToolsOutcomeSchema() {
    Json properties = outcomeProperties(true);
    properties["operations"] = Json{{"type", "array"}, {"items", TalkOperation::schema()}, {"maxItems", 20}};
    properties["selection"] = stringEnum({"all", "first", "last", "index"});
    properties["index"] = Json{{"type", "integer"}, {"minimum", 0}, {"maximum", 100000}};
    Json schema = Json::object();
    schema["type"] = "object";
    schema["additionalProperties"] = false;
    schema["properties"] = std::move(properties);
    schema["required"] = Json::array({"index", "kind", "operations", "options", "selection", "suggested", "text"});
    return schema;
}

QString outcomeInstructions(const QString& base, const std::optional<OpenRouterTaskTools>& tools) {
    if (!tools)
        return base;
    return base + u'\n' + tools->instructions + u'\n' + TalkOperation::dayScheduleText() + u'\n' + taskToolsParagraph();
}

OutcomeInput OutcomeInput::cut(const TaskOutcomeFields& fields, const QString& researchText,
                               const std::optional<OpenRouterTaskTools>& tools) {
    OutcomeInput input;
    input.about = text::utf8Prefix(fields.about, 2000);
    input.brief = text::utf8Prefix(fields.brief, 8000);
    input.title = text::utf8Prefix(fields.title, 2048);
    input.notes = text::utf8Tail(fields.notes, 16000);
    input.comments = text::utf8Tail(fields.comments, 8000);
    input.research = text::utf8Prefix(researchText, 6000);
    input.answer = text::utf8Tail(fields.answer.value_or(QString()), 2000);
    if (tools)
        input.task = text::utf8Prefix(tools->context, 8000);
    return input;
}

QByteArray renderOutcomeInput(const OutcomeInput& input, const OpenRouterSources& sources) {
    QList<std::pair<QString, Json>> pairs;
    const auto addWhenSet = [&](const char* key, const QByteArray& value) {
        if (!value.isEmpty())
            pairs.append({QString::fromLatin1(key), utf8String(value)});
    };
    addWhenSet("about", input.about);
    addWhenSet("brief", input.brief);
    pairs.append({QStringLiteral("title"), utf8String(input.title)});
    pairs.append({QStringLiteral("notes"), utf8String(input.notes)});
    addWhenSet("comments", input.comments);
    addWhenSet("research", input.research);
    if (input.task)
        addWhenSet("task", *input.task);
    Json cited = Json::array();
    for (qsizetype i = 0; i < sources.size(); ++i)
        cited.push_back(Json{{"index", i + 1}, {"title", sources[i].title.toStdString()}});
    pairs.append({QStringLiteral("sources"), std::move(cited)});
    pairs.append({QStringLiteral("answer"), utf8String(input.answer)});
    return ContextCompiler::render(pairs);
}

QByteArray fitOutcomeInput(OutcomeInput input, const OpenRouterSources& sources, qsizetype limitBytes) {
    for (;;) {
        const QByteArray rendered = renderOutcomeInput(input, sources);
        if (rendered.size() <= limitBytes)
            return rendered;
        // Older conversation goes first, then research, then the task's own words.
        if (!input.comments.isEmpty())
            input.comments = text::utf8Tail(input.comments, input.comments.size() / 2);
        else if (!input.research.isEmpty())
            input.research = text::utf8Prefix(input.research, input.research.size() / 2);
        else if (!input.notes.isEmpty())
            input.notes = text::utf8Tail(input.notes, input.notes.size() / 2);
        else if (!input.brief.isEmpty())
            input.brief = text::utf8Prefix(input.brief, input.brief.size() / 2);
        else if (!input.about.isEmpty())
            input.about = text::utf8Prefix(input.about, input.about.size() / 2);
        else
            throw OpenRouterError(OpenRouterFailure::malformed, QStringLiteral("the task input does not fit"));
    }
}

QByteArray renderLocalOutcomeInput(const TaskOutcomeFields& fields, const std::optional<OpenRouterTaskTools>& tools) {
    QList<std::pair<QString, Json>> pairs;
    if (!fields.about.isEmpty())
        pairs.append({QStringLiteral("about"), toJson(fields.about)});
    if (!fields.brief.isEmpty())
        pairs.append({QStringLiteral("brief"), toJson(fields.brief)});
    pairs.append({QStringLiteral("title"), toJson(fields.title)});
    pairs.append({QStringLiteral("notes"), toJson(fields.notes)});
    if (!fields.comments.isEmpty())
        pairs.append({QStringLiteral("comments"), toJson(fields.comments)});
    if (fields.answer)
        pairs.append({QStringLiteral("answer"), toJson(*fields.answer)});
    if (tools)
        pairs.append({QStringLiteral("task"), toJson(tools->context)});
    return ContextCompiler::render(pairs);
}

}  // namespace qiro
