// The relay once connected: bytes pass both ways unchanged and in order, and
// the end of either side ends kiv-mcp with status 0.

#include "KivMcpHarness.h"

#include <gtest/gtest.h>
#include <thread>

namespace kivmcp {
namespace {

using namespace std::chrono_literals;

class KivMcpRelay : public ::testing::Test {
protected:
    void SetUp() override {
        listener.emplace(installation.file("mcp.sock"));
        run.emplace(installation, RunOptions{environmentWith({{"QIRO_STORE", installation.file("store.json")}})});
        connection = listener->accept();
        ASSERT_TRUE(connection.valid()) << "kiv-mcp did not connect";
    }

    // Sends `bytes` to kiv-mcp's standard input in pieces of `piece` bytes,
    // pausing between them so each piece is a read of its own.
    void sendInPieces(std::string_view bytes, std::size_t piece) {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            ASSERT_TRUE(run->send(bytes.substr(at, piece)));
            std::this_thread::sleep_for(2ms);
        }
    }

    void expectEndedWithStatusZero() {
        EXPECT_EQ(run->waitForExit(), ExitStatus::code(0));
        EXPECT_EQ(run->errorOutput(), "");
        EXPECT_FALSE(installation.launched());
    }

    Installation installation;
    std::optional<Listener> listener;
    std::optional<KivMcpRun> run;
    Connection connection;
};

const std::string kThreeMessages =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})" "\n"
    R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
    R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"add_task","arguments":{"content":"Caf\u00e9 \u65e5"}}})" "\n";

TEST_F(KivMcpRelay, SeveralMessagesInOneWritePassInOrder) {
    ASSERT_TRUE(run->send(kThreeMessages));
    EXPECT_EQ(connection.receive(kThreeMessages.size()), kThreeMessages);

    ASSERT_TRUE(connection.send(kThreeMessages));
    EXPECT_EQ(run->receive(kThreeMessages.size()), kThreeMessages);
}

TEST_F(KivMcpRelay, OneMessageOverManyReadsPassesWhole) {
    // Every byte value, zero and invalid UTF-8 included: nothing is interpreted.
    const std::string message = randomBytes(6000, 7);

    sendInPieces(message, 97);
    EXPECT_EQ(connection.receive(message.size()), message);

    for (std::size_t at = 0; at < message.size(); at += 89) {
        ASSERT_TRUE(connection.send(std::string_view(message).substr(at, 89)));
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(run->receive(message.size()), message);
}

TEST_F(KivMcpRelay, TenMebibytesEachWayAtOnce) {
    constexpr std::size_t kSize = 10 * 1024 * 1024;
    const std::string toQiro = randomBytes(kSize, 1);
    const std::string toClient = randomBytes(kSize, 2);
    std::string atQiro, atClient;
    bool sentToQiro = false, sentToClient = false;

    std::thread clientWriter([&] { sentToQiro = run->send(toQiro); });
    std::thread qiroWriter([&] { sentToClient = connection.send(toClient); });
    std::thread qiroReader([&] { atQiro = connection.receive(kSize); });
    atClient = run->receive(kSize);
    clientWriter.join();
    qiroWriter.join();
    qiroReader.join();

    EXPECT_TRUE(sentToQiro);
    EXPECT_TRUE(sentToClient);
    // Compared as a whole; a size first keeps a failure message readable.
    ASSERT_EQ(atQiro.size(), kSize);
    ASSERT_EQ(atClient.size(), kSize);
    EXPECT_TRUE(atQiro == toQiro) << "bytes to the socket changed or reordered";
    EXPECT_TRUE(atClient == toClient) << "bytes to standard output changed or reordered";

    run->closeInput();
    expectEndedWithStatusZero();
}

TEST_F(KivMcpRelay, EndOfInputEndsItWhileRepliesAreStillComing) {
    // A reply far larger than the output pipe holds, which the client never
    // reads: kiv-mcp's socket-to-output side stays blocked in a write.
    std::thread replier([&] { connection.send(std::string(4 * 1024 * 1024, 'r')); });
    std::this_thread::sleep_for(50ms);

    run->closeInput();
    expectEndedWithStatusZero();
    replier.join();
}

TEST_F(KivMcpRelay, ListenerClosingEndsIt) {
    ASSERT_TRUE(run->send("{}\n"));
    EXPECT_EQ(connection.receive(3), "{}\n");
    connection.close();
    expectEndedWithStatusZero();
}

// A write to a reader that is gone ends kiv-mcp like any other end of a
// stream, with status 0, and does not kill it with SIGPIPE.
TEST_F(KivMcpRelay, ListenerNoLongerReadingEndsIt) {
    connection.shutdownReading();
    ASSERT_TRUE(run->send("{}\n"));
    expectEndedWithStatusZero();
}

TEST_F(KivMcpRelay, ClientNoLongerReadingEndsIt) {
    run->closeOutput();
    ASSERT_TRUE(connection.send("{}\n"));
    expectEndedWithStatusZero();
}

}  // namespace
}  // namespace kivmcp
