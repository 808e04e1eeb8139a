#pragma once
// The program an MCP client reaches through kiv-mcp: a listener on the store
// folder's "mcp.sock", made by the journey (neither Qiro nor kiv-mcp is it).
// `serve` runs one connection on a thread of its own: it accepts, sends its
// bytes while it reads what the client sends, and then either ends the
// stream itself or waits for the other side to end it. Blocking sockets and
// a thread, so the journey meanwhile feeds kiv-mcp and reads what it relays.

#include <QByteArray>
#include <QString>

#include <memory>
#include <thread>

namespace qiro::e2e {

class McpListener {
public:
    // Listens at `path` (owner-only), replacing nothing: the path must be free.
    explicit McpListener(QString path);
    ~McpListener();
    McpListener(const McpListener&) = delete;
    McpListener& operator=(const McpListener&) = delete;

    bool listening() const { return m_fd >= 0; }
    QString problem() const { return m_problem; }

    struct Connection {
        QByteArray received;   // everything read before the end, in order
        bool accepted = false;
        bool sawEnd = false;   // the other side ended the stream
        QString problem;
    };
    // One connection, on its own thread: `send` goes out while up to `expect`
    // bytes are read; then the listener closes (`listenerEnds`) or waits for
    // the other side's end. Every wait ends after `timeoutMs`.
    void serve(QByteArray send, qsizetype expect, bool listenerEnds, int timeoutMs);
    // Waits for the connection served to be over and says how it went.
    Connection finish();

private:
    QString m_path;
    QString m_problem;
    int m_fd = -1;
    std::thread m_thread;
    std::shared_ptr<Connection> m_connection;
};

}  // namespace qiro::e2e
