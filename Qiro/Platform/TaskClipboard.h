#pragma once
// The desktop clipboard as the task actions use it: one link at a time, put
// as a URL (text/uri-list) with its text (text/plain), or one plain text,
// replacing everything the clipboard held. Main thread only. `SystemTaskClipboard` is QClipboard's.

#include <QUrl>

namespace qiro {

class TaskClipboard {
public:
    virtual ~TaskClipboard() = default;
    virtual void putLink(const QUrl& link) = 0;
    virtual void putText(const QString& text) = 0;
};

class SystemTaskClipboard final : public TaskClipboard {
public:
    void putLink(const QUrl& link) override;
    void putText(const QString& text) override;
};

}  // namespace qiro
