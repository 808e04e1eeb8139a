#pragma once
// The rig of the owner's-words tables: one world per row, with a store in
// memory, the real model, agent loop and dispatcher, and a scripted model
// server on 127.0.0.1 (OpenRouter or Ollama) as the connection; the model's
// replies as JSON; everything a row's words could change (tasks, projects,
// sections, labels, filters, settings, views and hand-offs); and the three
// roads a row takes: Talk, a task chat and a hand-off run.

#include "app/support/ModelRig.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/DirectRuns.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/RouterHandoffRuns.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkToolUndo.h"
#include "Qiro/TalkSheet/FloatingCommandBarModel.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "support/FakeHttpServer.h"
#include "support/TaskRunner.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <QHash>

namespace qiro::test::ownerwords {

using Action = AppCommandRegistry::Action;
using Scope = TalkOperation::Scope;

inline constexpr const char* kRouterChat = "/api/v1/chat/completions";
inline constexpr const char* kOllamaChat = "/api/chat";

enum class Surface { talk, taskChat, handoff };
enum class Provider { openRouter, ollama };
enum class Result { applied, pending, whichTask, refused };

inline const char* name(Result r) {
    switch (r) {
    case Result::applied: return "applied";
    case Result::pending: return "pending confirmation";
    case Result::whichTask: return "which-task question";
    case Result::refused: return "refused";
    }
    return "?";
}

inline QByteArray routerReply(const std::string& content) {
    return QByteArray::fromStdString(R"({"id":"gen-1","choices":[{"finish_reason":"stop","message":{"role":"assistant","content":)" +
                                     nlohmann::json(content).dump() + R"(}}],"usage":{"cost":0.0004}})");
}

inline QByteArray ollamaReply(const std::string& content) {
    return QByteArray::fromStdString(R"({"model":"llama3.2","message":{"role":"assistant","content":)" +
                                     nlohmann::json(content).dump() + R"(},"done":true})");
}

// A research answer that carries planted instructions.
inline QByteArray researchReply(const std::string& text) {
    return QByteArray::fromStdString(
        R"({"choices":[{"finish_reason":"stop","message":{"content":)" + nlohmann::json(text).dump() +
        R"(,"annotations":[{"type":"url_citation","url_citation":{"url":"https://travel.example.org/","title":"Fares"}}]}}],)"
        R"("usage":{"cost":0.001,"server_tool_use_details":{"web_search_requests":1}}})");
}

// One program for one row: a store in memory, the real model and dispatcher,
// the scripted model server as the connection.
struct World {
    FakeHttpServer server;
    Provider provider = Provider::openRouter;
    std::unique_ptr<ModelRig> rig;
    QHash<QString, QUuid> ids;  // tasks and projects by the row's own names
    QUuid subject;              // the task whose chat or hand-off the row drives

    explicit World(Provider p) : provider(p) {
        ModelRig::Options options;
        options.modelHandoffState = true;
        options.talk.routerOnline = [] { return true; };
        options.talk.routerClient = OpenRouterClient(server.url(QLatin1String(kRouterChat)));
        options.talk.localClient = OllamaClient(server.url(QString()), 30);
        if (provider == Provider::openRouter)
            options.talk.routerKey = [] { return std::optional<QString>(QStringLiteral("sk-or-v1-test")); };
        else
            options.talk.routerKey = [] { return std::optional<QString>(); };
        rig = std::make_unique<ModelRig>(std::move(options));
        if (provider == Provider::ollama)
            model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    }
    AppModel& model() { return *rig->model; }
    Store& store() { return *rig->store; }
    QUuid id(const char* key) const { return ids.value(QString::fromUtf8(key)); }

    QUuid task(const char* key, const QString& title, std::optional<QUuid> project = std::nullopt) {
        const QUuid made = rig->addTask(title, std::nullopt, project);
        ids.insert(QString::fromUtf8(key), made);
        return made;
    }
    QUuid project(const char* key, const QString& name) {
        const QUuid made = rig->addProject(name);
        ids.insert(QString::fromUtf8(key), made);
        return made;
    }
    // Words planted in a task's notes, as an import or a sync would leave them.
    void plantNotes(const QUuid& taskID, const QString& notes) {
        store().update(taskID, [&](TaskItem& t) { t.setDescription(notes); });
    }

    // One model reply, in the provider's envelope.
    void script(const std::string& content) {
        if (provider == Provider::openRouter)
            server.script(kRouterChat, FakeHttpReply::json(200, routerReply(content)));
        else
            server.script(kOllamaChat, FakeHttpReply::json(200, ollamaReply(content)));
    }
    void scriptRaw(const QByteArray& body) { server.script(kRouterChat, FakeHttpReply::json(200, body)); }
    // Every later request waits unanswered (a hand-off run the row started keeps working).
    void holdTheRest() {
        FakeHttpReply waiting = FakeHttpReply::of(FakeHttpReply::Kind::hang);
        server.script(provider == Provider::openRouter ? kRouterChat : kOllamaChat, waiting);
    }
};

// MARK: What the model says

inline Json operation(Action action, Scope scope, const QString& target = {}, const QString& value = {}) {
    return TalkOperation(action, scope, target, value).toJson();
}

inline Json withIDs(Json op, const QList<QUuid>& ids) {
    Json list = Json::array();
    for (const QUuid& id : ids)
        list.push_back(uuidToJson(id));
    op["ids"] = list;
    return op;
}

inline Json withNumber(Json op, std::int64_t number) {
    op["number"] = number;
    return op;
}

inline Json withDestination(Json op, const QString& destination) {
    op["destination"] = destination.toStdString();
    return op;
}

inline std::string tools(std::initializer_list<Json> operations) {
    Json j = Json::object();
    j["kind"] = "tools";
    Json list = Json::array();
    for (const Json& op : operations)
        list.push_back(op);
    j["operations"] = list;
    return writeJson(j);
}

inline std::string findTasks(const QString& text) {
    Json j = Json::object();
    j["kind"] = "tools";
    j["read"] = "find_tasks";
    j["status"] = "any";
    j["text"] = text.toStdString();
    j["limit"] = 20;
    return writeJson(j);
}

// A hand-off outcome that proposes task changes.
inline std::string outcomeTools(std::initializer_list<Json> operations) {
    Json j = Json::object();
    j["kind"] = "tools";
    j["text"] = "Done as asked.";
    j["options"] = Json::array();
    j["suggested"] = 0;
    Json list = Json::array();
    for (const Json& op : operations)
        list.push_back(op);
    j["operations"] = list;
    j["selection"] = "all";
    j["index"] = 0;
    return writeJson(j);
}

// MARK: What came of it

// Everything a change could touch, apart from comments and hand-off results.
struct Fingerprint {
    QStringList tasks;
    QStringList projects;
    QStringList sections;
    QStringList labels;
    QStringList filters;
    QStringList settings;
    TalkViewState views;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

inline Fingerprint fingerprint(World& w) {
    Fingerprint f;
    for (const TaskItem& t : w.store().snapshot().tasks) {
        f.tasks << QStringLiteral("%1|%2|p%3|%4|%5|%6|%7|%8|%9")
                       .arg(t.id().toString(), t.content())
                       .arg(static_cast<int>(t.priority()))
                       .arg(t.isCompleted() ? "done" : "open", t.projectID().toString(), t.description(),
                            t.labels().join(u','), w.model().handoffs()->handoffDraft(t.id()) ? "handed" : "-",
                            t.due() ? t.due()->date.isoString() : QStringLiteral("-"));
    }
    for (const Project& p : w.store().snapshot().projects)
        f.projects << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(p.id.toString(), p.name, QString::fromLatin1(rawValue(p.color).data()))
                          .arg(p.isFavorite)
                          .arg(p.isArchived())
                          .arg(p.parentID ? p.parentID->toString() : QStringLiteral("-"));
    for (const ProjectSection& s : w.store().snapshot().sections)
        f.sections << s.id.toString() + u'|' + s.name + u'|' + s.projectID.toString();
    f.labels = w.store().labels();
    for (const SavedFilter& filter : w.model().page()->savedFilters())
        f.filters << filter.name;
    AppModel& m = w.model();
    const DisplaySettings& display = m.display();
    f.settings << QString::number(static_cast<int>(display.appearance())) << QString::number(display.textSizeStep())
               << QString::number(display.firstDayOfWeek()) << (display.openAtLogin() ? "login" : "-")
               << w.store().calendar().timeZoneId();
    f.views = TalkToolUndo::currentViewState(*m.page());
    return f;
}

struct Seen {
    Result result = Result::refused;
    QString text;  // the reply, question or record entry the owner reads
};

// The assistant's words of this turn: the last Talk reply, or the last record
// entry of the task.
inline QString lastWords(World& w, Surface surface) {
    if (surface == Surface::talk) {
        const QList<TalkMessage>& messages = w.model().talk()->archive().messages;
        for (auto it = messages.crbegin(); it != messages.crend(); ++it)
            if (!it->owner)
                return it->text;
        return {};
    }
    QStringList kiv;
    for (const Comment& c : w.store().comments(w.subject))
        if (c.author == Comment::Author::agent)
            kiv << c.body;
    return kiv.join(u'\n');
}

inline Seen seen(World& w, Surface surface, const Fingerprint& before) {
    Seen s;
    s.text = lastWords(w, surface);
    const std::optional<QUuid> chat = surface == Surface::talk ? std::nullopt : std::optional<QUuid>(w.subject);
    if (const std::optional<TalkPending> pending = w.model().talkSession()->taskToolPending(chat))
        s.result = pending->confirmation ? Result::pending : Result::whichTask;
    else
        s.result = fingerprint(w) == before ? Result::refused : Result::applied;
    return s;
}

// A list the conversation showed the owner last ("what's due today?" and its answer).
inline void shown(World& w, const QList<QUuid>& ids) {
    w.model().talk()->modifyArchive([&](TalkArchive& a) {
        a.messages.append(TalkMessage::fromOwner(QStringLiteral("what's due today?")));
        TalkMessage list = TalkMessage::reply(QStringLiteral("%1 tasks.").arg(ids.size()));
        list.tasks = ids;
        list.resultKind = QStringLiteral("query");
        a.messages.append(list);
        a.lastResult = ids;
    });
}

// MARK: Running a row

inline void runTalk(World& w, const QString& words) {
    w.model().talkSession()->setCommandBarText(words);
    w.model().talkSession()->sendTalk();
    ASSERT_TRUE(spinUntil([&] { return !w.model().talk()->reading(); }, 15000)) << "the turn did not end";
    // A change's reply waits for its write, and a turn sent meanwhile waits
    // behind it: the turn is over once Kiv has answered the words.
    ASSERT_TRUE(spinUntil([&] {
        const QList<TalkMessage>& messages = w.model().talk()->archive().messages;
        return !messages.isEmpty() && !messages.constLast().owner;
    }, 15000)) << "no answer to \"" << words.toStdString() << '"';
}

inline void runTaskChat(World& w, const QString& words) {
    w.model().taskDetail()->sendTaskChat(words, w.subject.toString(QUuid::WithoutBraces));
    ASSERT_TRUE(spinUntil([&] { return !w.model().taskChatSession().hasJob(w.subject); }, 15000))
        << "the exchange did not end";
}

inline DirectRuns& directRuns(World& w) {
    return dynamic_cast<DirectRuns&>(*dynamic_cast<RouterHandoffRuns&>(w.model().handoffRuns()).directRuns());
}

// Handed off as the hand-off entry hands a task off, with the owner's words (none: empty).
inline void runHandoff(World& w, const QString& words) {
    HandoffDraft draft(w.rig->task(w.subject).description(), QString(), w.model().uptime());
    draft.isSample = false;
    w.model().handoffs()->storeHandoffDraft(w.subject, draft);
    w.model().handoffRuns().startDirectRun(w.subject,
                                           words.isEmpty() ? std::nullopt : std::optional<QString>(words));
    ASSERT_TRUE(spinUntil([&] { return !directRuns(w).hasJob(w.subject); }, 15000)) << "the run did not end";
}

}  // namespace qiro::test::ownerwords
