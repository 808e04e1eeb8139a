#pragma once
// What the application model uses besides the store, each a seam a test or a
// launch measurement replaces; each default (none) is the real thing.

#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Talk/TalkServices.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Store/BriefDocument.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class BackgroundExecutor;
class CompletionHandoffs;
class CurrentPageTasks;
class DelayScheduler;
class HandoffInputs;
class HandoffRuns;
class LinkOpener;
class StoreFileSystem;
class TaskClipboard;

struct ModelServices {
    std::shared_ptr<DelayScheduler> scheduler;     // none: the system's continuous clock
    std::shared_ptr<CompletionHandoffs> handoffs;  // none: nothing handed off
    std::shared_ptr<CurrentPageTasks> page;        // none: a page that shows no task
    // Reads one stored default ("openAtLogin"); none: the application's QSettings.
    std::function<QVariant(const QString& key)> readSetting;
    std::shared_ptr<HandoffInputs> handoffInputs;        // none: nothing handed off
    std::shared_ptr<StoreFileSystem> viewPreferenceFiles; // none: the real file system
    std::shared_ptr<HandoffRuns> runs;                    // none: no connection, nothing runs
    std::shared_ptr<TaskClipboard> clipboard;             // none: the desktop clipboard
    std::shared_ptr<LinkOpener> linkOpener;               // none: the desktop's handler
    RouterSettings::Services router;                      // each none: the real one
    std::shared_ptr<BackgroundExecutor> searchExecutor;   // none: Qt's global thread pool
    TalkServices talk;                                    // the conversation's
    // The OpenRouter endpoint of brief edits; none: the real one.
    std::optional<QUrl> routerChatURL;
    // The hand-off link's brief edit; none until a link exists.
    std::function<QCoro::Task<BriefEdit>(QString said, QString project, QString brief, CancelToken cancel)>
        linkBriefEdit;
};

}  // namespace qiro
