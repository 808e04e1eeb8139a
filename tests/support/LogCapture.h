#pragma once
// Records the log lines written while it lives (any thread), with their
// category, so a test can check where a line goes.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>

namespace qiro::testsupport {

class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture() {
        std::lock_guard lock(mutex());
        instance() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Line> lines() const {
        std::lock_guard lock(mutex());
        return m_lines;
    }
    // The first line containing `text`, if any.
    std::optional<Line> find(const QString& text) const {
        for (const Line& line : lines())
            if (line.message.contains(text)) return line;
        return std::nullopt;
    }

private:
    // One lock for the handler and the lines: a line logged on another thread
    // never meets a capture that is going away.
    static std::mutex& mutex() {
        static std::mutex shared;
        return shared;
    }
    static LogCapture*& instance() {
        static LogCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        std::lock_guard lock(mutex());
        if (LogCapture* self = instance())
            self->m_lines.append({type, QString::fromUtf8(context.category ? context.category : ""), message});
    }

    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace qiro::testsupport
