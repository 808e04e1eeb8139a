#pragma once
// The entity tools: every catalogue action that creates a task or works on
// projects, sections, labels, saved filters, the page and its view options,
// settings, the activity page and the data files. The dispatcher hands each
// such operation to `runEntityTool` after its own checks; the tools check the
// operation's words, refuse with one sentence, or change the store or the
// model, and report what they touched as rows and task ids.
//
// Every check runs before the change it guards, so a refusal leaves the store
// and the model as they were; a task creation that fails after the task was
// made takes it back itself. Undo is the dispatcher's (it records the store
// difference around the step).
//
// Main thread only.

#include "Qiro/Talk/TalkEntityReach.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkToolContext.h"

#include <QList>
#include <QUuid>

namespace qiro {

class Store;
class TalkHandoffRoute;
class TalkTaskTools;
struct TalkAppServices;
struct Project;
struct ProjectSection;

class TalkEntityTools {
public:
    // `context` gives the tools what they resolve task sets against (the last
    // list, the open task, the turn's read ids); the hand-offs come from `handoffs`.
    TalkEntityTools(const TalkEntityReach& reach, TalkTaskTools& taskTools, TalkHandoffRoute& handoffs,
                    TalkAppServices& services);

    // Runs one operation. Throws TalkToolFailure; the resolvers' failures pass through.
    void runEntityTool(const TalkOperation& operation, const TalkIntent& intent, const TalkToolContext& context,
                       QList<TalkEntityRow>& rows, QList<QUuid>& touchedTasks);

    static constexpr const char16_t* kUnsupported = u"Choose a supported action from the catalog.";

private:
    using Action = AppCommandRegistry::Action;

    // Projects and sections (TalkEntityTools.cpp).
    void projectAction(const TalkOperation& operation, QList<TalkEntityRow>& rows);
    void createProject(const TalkOperation& operation, QList<TalkEntityRow>& rows);
    void sectionAction(const TalkOperation& operation, QList<TalkEntityRow>& rows);
    void createSection(const TalkOperation& operation, QList<TalkEntityRow>& rows);

    // A new task (TalkEntityTools+Creation.cpp).
    void createTask(const TalkOperation& operation, const TalkIntent& intent, QList<QUuid>& touchedTasks);

    // Labels, saved filters, pages, settings, activity, data (TalkEntityTools+Settings.cpp).
    void labelAction(const TalkOperation& operation, QList<TalkEntityRow>& rows);
    void filterAction(const TalkOperation& operation, QList<TalkEntityRow>& rows);
    void createFilter(const TalkOperation& operation, QList<TalkEntityRow>& rows);
    void viewAction(const TalkOperation& operation, const TalkToolContext& context, QList<QUuid>& touchedTasks);
    void openPage(const TalkOperation& operation, const TalkToolContext& context, QList<QUuid>& touchedTasks);
    void setLayout(const TalkOperation& operation, const TalkToolContext& context);
    void settingsAction(const TalkOperation& operation);
    void openActivity(const TalkOperation& operation, const TalkIntent& intent, const TalkToolContext& context,
                      QList<QUuid>& touchedTasks);
    void dataAction(Action action);

    Store& store() const;

    const TalkEntityReach m_reach;
    TalkTaskTools& m_taskTools;
    TalkHandoffRoute& m_handoffs;
    TalkAppServices& m_services;
};

}  // namespace qiro
