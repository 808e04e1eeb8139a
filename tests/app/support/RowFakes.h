#pragma once
// The clipboard and the link opener of the task actions, recording instead of
// reaching the desktop.

#include "Qiro/Platform/LinkOpener.h"
#include "Qiro/Platform/TaskClipboard.h"

#include <QList>
#include <QUrl>

namespace qiro::test {

class FakeClipboard final : public TaskClipboard {
public:
    QList<QUrl> links;  // every link put, oldest first; the clipboard holds the last
    void putLink(const QUrl& link) override { links.append(link); }
    QStringList texts;  // every plain text put, oldest first
    void putText(const QString& text) override { texts.append(text); }
};

class FakeLinkOpener final : public LinkOpener {
public:
    QList<QUrl> opened;
    bool openExternal(const QUrl& url) override {
        opened.append(url);
        return true;
    }
};

}  // namespace qiro::test
