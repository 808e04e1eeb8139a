// Model client benchmarks: the local work around one request, not the network.
//
//   BM_RespondLocalOverhead   one chat request's own work: the sorted JSON body of a
//                             100 KB input with 14 KB of instructions and the task
//                             tools schema, then the reply stage on a 128,000-byte
//                             reply (one pass reading the cost from the raw number
//                             text and the tree, the observer's text, the checks).
//   BM_ParseOutcomeAndClean   parseOutcome of an 8,000-character "ready" answer full
//                             of links and citation marks, then the finishing clean
//                             (links out, only valid citations kept).
//   BM_ResearchReply50Sources a research reply citing 50 pages read into at most
//                             four sources through the public web address filter.
//   BM_LoopbackRoundTrip      one whole respond against a minimal HTTP responder on
//                             127.0.0.1: request out, reply in, checks done.
//   BM_TodayProgress          Store::todayProgress over 10,000 tasks with 3,000
//                             completion records.
//   BM_MonthRunSpend          Store::monthRunSpend over 10,000 tasks, 2,000 of them
//                             with a direct run.

#include "QtBenchmarkMain.h"

#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/ResearchReply.h"
#include "QiroCore/ModelClients/TaskOutcomeInput.h"
#include "QiroCore/ModelClients/UsageCost.h"
#include "QiroCore/Parsing/ReplyCleaning.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <random>

namespace {

using namespace qiro;

QString words(int characters, std::mt19937& rng) {
    static const char* kWords[] = {"plan", "trip", "Lisbon", "café", "review", "draft", "[1]", "see", "the", "and"};
    QString out;
    while (out.size() < characters) {
        out += QString::fromUtf8(kWords[rng() % 10]);
        out += (rng() % 12 == 0) ? u'\n' : u' ';
    }
    out.truncate(characters);
    return out;
}

void BM_RespondLocalOverhead(benchmark::State& state) {
    std::mt19937 rng(7);
    OpenRouterClient::Chat chat;
    chat.input = words(100'000, rng);
    chat.instructions = words(14'000, rng);
    chat.schema = QByteArray::fromStdString(writeJson(taskToolsOutcomeSchema()));
    chat.sessionID = QStringLiteral("talk-1");
    chat.note = QStringLiteral("Step 1 of 6.");
    const std::string content = Json(words(60'000, rng).toStdString()).dump();
    std::string reply = R"({"choices":[{"finish_reason":"stop","message":{"content":)" + content +
                        R"(}}],"usage":{"cost":0.0123456},"pad":")";
    reply += std::string(128'000 - reply.size() - 2, 'p') + "\"}";
    const QByteArray body = QByteArray::fromStdString(reply);
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenRouterClient::chatBody(chat));
        // The reply stage as respond runs it: one pass for the cost and the tree.
        const ReadReply read = readReplyBody(std::string_view(body.constData(), body.size()), true);
        benchmark::DoNotOptimize(read.costMicros);
        benchmark::DoNotOptimize(OpenRouterClient::firstChoiceContent(read.json));
        benchmark::DoNotOptimize(OpenRouterClient::replyContent(read.json));
    }
}
BENCHMARK(BM_RespondLocalOverhead)->Unit(benchmark::kMicrosecond);

void BM_ParseOutcomeAndClean(benchmark::State& state) {
    std::mt19937 rng(11);
    QString text;
    while (text.size() < 7'900)
        text += words(200, rng) + QStringLiteral(" [see](https://example.org/page) [7] https://a.org/x ");
    text.truncate(8000);
    const QString answer = QString::fromStdString(
        writeJson(Json{{"kind", "ready"}, {"text", text.toStdString()}, {"options", Json::array()}, {"suggested", 0}}));
    const CivilCalendar calendar(QStringLiteral("Europe/Berlin"));
    for (auto _ : state) {
        const OpenRouterReply reply = OpenRouterClient::parseOutcome(answer, Instant{}, calendar);
        benchmark::DoNotOptimize(keepValidCitations(cleanMarkdownLinks(reply.text), 4));
    }
}
BENCHMARK(BM_ParseOutcomeAndClean)->Unit(benchmark::kMicrosecond);

void BM_ResearchReply50Sources(benchmark::State& state) {
    Json annotations = Json::array();
    for (int i = 0; i < 50; ++i)
        annotations.push_back(Json{{"type", "url_citation"},
                                   {"url_citation", Json{{"url", "https://site" + std::to_string(i % 7) + ".org/p/" +
                                                                    std::to_string(i) + "#f"},
                                                         {"title", "Page " + std::to_string(i)}}}});
    const Json reply{{"choices", Json::array({Json{{"finish_reason", "stop"},
                                                   {"message", Json{{"content", "Found [1] and [2]."},
                                                                    {"annotations", annotations}}}}})},
                     {"usage", Json{{"cost", 0.02}, {"server_tool_use_details", Json{{"web_search_requests", 2}}}}}};
    const QByteArray body = QByteArray::fromStdString(writeJson(reply));
    for (auto _ : state) {
        benchmark::DoNotOptimize(readResearchReply(body));
        benchmark::DoNotOptimize(usageCostMicros(std::string_view(body.constData(), body.size())));
    }
}
BENCHMARK(BM_ResearchReply50Sources)->Unit(benchmark::kMicrosecond);

// Answers every request on 127.0.0.1 with one fixed chat reply.
class Responder : public QTcpServer {
public:
    Responder() {
        const QByteArray body = R"({"choices":[{"finish_reason":"stop","message":{"content":"{\"kind\":\"done\"}"}}],"usage":{"cost":0.0001}})";
        m_reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body;
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_pending[socket] += socket->readAll();
                    QByteArray& buffer = m_pending[socket];
                    const qsizetype end = buffer.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const qsizetype at = buffer.indexOf("Content-Length: ");
                    const qsizetype length = at < 0 ? 0 : buffer.mid(at + 16, buffer.indexOf("\r\n", at) - at - 16).toLongLong();
                    if (buffer.size() < end + 4 + length)
                        return;
                    buffer.remove(0, end + 4 + length);
                    socket->write(m_reply);
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_pending.remove(socket);
                    socket->deleteLater();
                });
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
    // The sockets are children; they go first, while the buffers they reach still exist.
    ~Responder() override {
        for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
            delete socket;
        }
    }

private:
    QByteArray m_reply;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

QCoro::Task<> respondOnce(OpenRouterClient client, OpenRouterClient::Chat chat, QEventLoop* loop, bool* done) {
    co_await client.respond(std::move(chat));
    *done = true;
    loop->quit();
}

void BM_LoopbackRoundTrip(benchmark::State& state) {
    Responder responder;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/api/v1/chat/completions").arg(responder.serverPort()));
    const OpenRouterClient client(url);
    OpenRouterClient::Chat chat;
    chat.input = QStringLiteral("What is due today?");
    chat.instructions = QStringLiteral("You are Kiv.");
    chat.schema = R"({"type":"object"})";
    chat.key = QStringLiteral("sk-or-bench");
    for (auto _ : state) {
        QEventLoop loop;
        bool done = false;
        auto task = respondOnce(client, chat, &loop, &done);
        if (!done)
            loop.exec();
    }
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

// 10,000 tasks over a year around the pinned clock, a third dated, 3,000
// completions over the last 30 days, 2,000 direct runs over the last six months.
struct ProgressStore {
    std::unique_ptr<Store> store;
    Instant now;

    ProgressStore() {
        const CivilCalendar calendar(QStringLiteral("Europe/Berlin"));
        now = calendar.instant(CivilDate{2026, 3, 10}, 15, 0);
        std::mt19937 rng(3);
        Snapshot doc;
        doc.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false)};
        for (int i = 0; i < 10'000; ++i) {
            std::optional<Due> due;
            if (i % 3 == 0)
                due = Due(now.adding(86400.0 * (static_cast<int>(rng() % 60) - 30)), false, QStringLiteral("d"), i % 30 == 0);
            TaskItem task(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4,
                          Project::inboxID(), std::nullopt, {}, due, now.adding(-86400.0 * 400), i, 0);
            if (i % 5 == 0) {
                DirectRun run(QUuid::createUuid(), task.id(), DirectRun::Mode::openRouter, std::nullopt);
                run.startedAt = now.adding(-86400.0 * (rng() % 180));
                run.spentMicros = static_cast<std::int64_t>(rng() % 500'000);
                task.setDirectRun(run);
            }
            if (i % 10 < 3) {
                const Instant at = now.adding(-86400.0 * (rng() % 30) - (rng() % 3600));
                task.setCompletedAt(at);
                doc.completions.append(CompletionRecord{QUuid::createUuid(), task.id(), task.content(), task.projectID(), at});
            }
            doc.tasks.append(task);
        }
        auto disk = std::make_shared<InMemoryDisk>();
        const QString file = QStringLiteral("/bench/Qiro/store.json");
        disk->put(file, doc);
        const Instant pinned = now;
        store = std::make_unique<Store>(file, calendar, std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [pinned] { return pinned; });
    }
};

void BM_TodayProgress(benchmark::State& state) {
    ProgressStore fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.store->todayProgress());
}
BENCHMARK(BM_TodayProgress)->Unit(benchmark::kMicrosecond);

void BM_MonthRunSpend(benchmark::State& state) {
    ProgressStore fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.store->monthRunSpend(fixture.now));
}
BENCHMARK(BM_MonthRunSpend)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
