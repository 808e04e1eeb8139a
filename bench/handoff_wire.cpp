// The hand-off wire: signing, a signed request to a loopback server, reading an
// event page, and the journal at its pruning bound.
//
// Benchmarks:
//   BM_SignedRequest          `signedRequest` for a POST with a 24,000-byte body
//                             (hash, canonical text, ECDSA P-256 sign, headers)
//   BM_SignedSendLoopback     a whole `send` of a command to the fake hand-off
//                             server on 127.0.0.1 (which verifies the signature),
//                             from the caller's thread and back
//   BM_DecodeEventPage        decoding a 50-event page whose runs carry replies
//   BM_JournalEncode/Decode   the journal with 200 open runs and 1,000 stopped
//                             ids (the file size is reported as a counter)
// Targets: signing ≤ 100 µs, loopback send ≤ 1 ms, a page ≤ 1 ms, the journal
// written ≤ 2 ms and read ≤ 5 ms (medians). The read is most of it parsing
// 116 KB of JSON, and it happens once a run, on the hand-off thread after the
// first frame, at a size (200 open runs) owners do not reach in practice: a
// few milliseconds there hold up nothing anyone sees. Writing happens on every
// change of the journal, so it keeps the tighter target.

#include "QtBenchmarkMain.h"

#include "FakeHandoffServer.h"

#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Handoff/AgentHTTP.h"
#include "QiroCore/Handoff/AgentJournal.h"
#include "QiroCore/Handoff/AgentThread.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>

namespace {

using namespace qiro;

struct Scratch {
    QTemporaryDir dir;
    Scratch() { TestDataIsolation::isolate(dir.path()); }
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

void BM_SignedRequest(benchmark::State& state) {
    AgentHTTP http(*AgentEndpoint::parse("http://127.0.0.1:9"), scratch().dir.filePath("sign/device.json"), true);
    const QByteArray body(24'000, 'b');
    http.loadKey();
    for (auto _ : state) benchmark::DoNotOptimize(http.signedRequest("/v1/runs", body, false));
}
BENCHMARK(BM_SignedRequest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SignedSendLoopback(benchmark::State& state) {
    test::FakeHandoffServer server;
    AgentThread thread;
    auto* http = thread.adopt(new AgentHTTP(*AgentEndpoint::parse(server.url()), scratch().dir.filePath("send/device.json"), true));
    QMetaObject::invokeMethod(http, [http] { http->loadKey(); }, Qt::BlockingQueuedConnection);
    QString publicKey;
    QMetaObject::invokeMethod(http, [&] { publicKey = *http->publicKey(); }, Qt::BlockingQueuedConnection);
    server.enrollPublicKey(publicKey);
    const AgentCommand command = AgentCommand::comment("0b1e0c9e-8d47-4c0a-9d39-1f3b6f5d1a2e", "Looks good, go ahead.");
    auto sendOnce = [&] {
        QFuture<void> done = startOn<void>(http, [http, command] { return http->send(command); });
        // The watcher wakes this thread's loop when the transport's thread finishes.
        QFutureWatcher<void> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(done);
        if (!done.isFinished()) loop.exec();
        done.waitForFinished();
    };
    sendOnce();  // connection set up outside the timing
    for (auto _ : state) sendOnce();
    if (!server.requests().last().signatureValid) state.SkipWithError("the server refused the signature");
    thread.destroy(http);
}
BENCHMARK(BM_SignedSendLoopback)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

std::string eventPage() {
    Json events = Json::array();
    for (int i = 1; i <= 50; ++i) {
        AgentReply reply{"question", "Which venue should I book for the team dinner on Friday?",
                         {"The Olive Tree", "Harbour Grill", "Nonna's"}, 1, "Ada", "Hi Ada, booking for 8 people at 7pm.",
                         QStringList{"Call venue", "Send invites"}, false, {}, {}, {}};
        AgentRun run{QStringLiteral("run-%1").arg(i), QStringLiteral("task-%1").arg(i), "question", reply, 1.7e12};
        Json event = Json::object();
        event["sequence"] = i;
        event["run"] = run.toJson();
        events.push_back(std::move(event));
    }
    Json page = Json::object();
    page["events"] = std::move(events);
    return writeJson(page);
}

void BM_DecodeEventPage(benchmark::State& state) {
    const std::string page = eventPage();
    for (auto _ : state) benchmark::DoNotOptimize(AgentEvent::decodeBatch(page));
    state.counters["bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_DecodeEventPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

AgentJournal boundJournal() {
    AgentJournal j;
    j.cursor = 123456;
    j.enrolled = true;
    for (int i = 0; i < 200; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        AgentReply reply{"ready", "I drafted the reply to the landlord about the boiler.", {}, 0, "Landlord",
                         "Hello, the boiler has been losing pressure since Monday.", {}, {}, {}, {}, {}};
        j.runs.insert(id, AgentRun{id, QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(), "ready", reply, {}});
        if (i < 20) {
            j.queuedAt.insert(id, Instant{7.6e8 + i});
            AgentEnvelope envelope{id, "t", "Book the dinner", "Eight people, Friday", QStringLiteral("2025-03-07"),
                                   QStringLiteral("Home"), 2, QList<AgentNote>{{"owner", "Somewhere quiet"}}, {}, {}};
            j.outbox.push_back(AgentCommand::run(envelope));
        }
    }
    for (int i = 0; i < AgentJournal::kStoppedKept; ++i) j.stopped.insert(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
    return j;
}

void BM_JournalEncode(benchmark::State& state) {
    const AgentJournal j = boundJournal();
    QByteArray bytes;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = j.encoded());
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_JournalEncode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_JournalDecode(benchmark::State& state) {
    const QByteArray bytes = boundJournal().encoded();
    for (auto _ : state) benchmark::DoNotOptimize(AgentJournal::decode(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_JournalDecode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
