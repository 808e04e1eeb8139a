#pragma once
// The raw reply texts of one assistant turn, for whoever installs a capture
// (diagnostics, tests). Emptied before each turn. Guarded by its own lock, so
// a reader on another thread sees whole entries.

#include <QMutex>
#include <QStringList>

namespace qiro {

class TalkReplyCapture {
public:
    void record(const QString& text) {
        QMutexLocker lock(&m_mutex);
        m_texts.append(text);
    }
    void reset() {
        QMutexLocker lock(&m_mutex);
        m_texts.clear();
    }
    QStringList texts() const {
        QMutexLocker lock(&m_mutex);
        return m_texts;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_texts;
};

}  // namespace qiro
