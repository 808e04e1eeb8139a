// Every signal through which a person's action asks the window or the model
// for something (a confirmation, a menu, a bar, a run to go on) has a
// receiver once the real window is up.
// The walk covers the shell's whole object tree: the shell and what it owns,
// the model and its feature objects, the window's items and their objects.
// A signal listed here that no object of the tree declares fails too, so a
// rename cannot hide a lost receiver.

#include "ShellWiring.h"

#include "Qiro/Shell/ShellState.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/ViewRequests/ViewRequests.h"

#include <QMetaMethod>
#include <QSet>

namespace qiro {
namespace {

// isSignalConnected is protected; a member pointer named through a subclass
// reads it for any object (QML handlers and bindings count as receivers).
struct ReceiverProbe : QObject {
    static bool connected(const QObject& object, const QMetaMethod& signal) {
        return (object.*(&ReceiverProbe::isSignalConnected))(signal);
    }
};

struct Wanted {
    const char* className;
    const char* signal;  // normalised signature
    const char* action;  // what a person did
};

// Signals that stand for a person's action, each waiting for the window.
const Wanted kWanted[] = {
    {"qiro::TaskActions", "deleteConfirmationRequested(QString,QString,QString)", "Delete in a task's menu"},
    {"qiro::TaskDeletion", "bulkDeleteRequestChanged()", "the Delete key or the bulk bar's Delete"},
    {"qiro::Selection", "selectedTasksChanged()", "a multi-selection (the bulk bar)"},
    {"qiro::ViewRequests", "projectRevealRequestChanged()", "a project a typed line made"},
    {"qiro::ViewRequests", "taskRevealChanged()", "an arrow key onto a row not built yet"},
    {"qiro::ViewRequests", "paneFocusRequestChanged()", "Tab into the open task"},
    {"qiro::FieldEdits", "fieldEditRequestChanged()", "T, V or L on a row"},    {"qiro::Selection", "subtaskEditRequestChanged()", "Add subtask in a task's menu"},
    {"qiro::ActivityLog", "activityScopeChanged()", "Activity in a menu"},
    {"qiro::AccountMenu", "shortcutsPresentedChanged()", "Keyboard Shortcuts"},
    {"qiro::AccountMenu", "accountMenuPresentedChanged()", "the account button"},
    {"qiro::Page", "filtersPresentedChanged()", "the Filters button"},
    {"qiro::Page", "pageLeft()", "another page in the sidebar (the multi-selection goes)"},
    {"qiro::ViewRequests", "settingsPageRequested()", "Settings in the account menu"},
    {"qiro::UndoToasts", "storeRestored()", "Undo or Redo (the selection drops lost tasks)"},
    {"qiro::SaveRetry", "savedAgain(QString)", "Save again"},
    {"qiro::ShellState", "quitRequested()", "Quit"},
    {"qiro::ShellState", "quitNoticeDismissed()", "the quit notice's Close"},
    {"qiro::RowResponses", "modifiedClick(int)", "a click on a task row"},
    {"qiro::RowResponses", "menuRequested(qreal,qreal)", "a right-click on a task row"},
    {"qiro::RowResponses", "open()", "Return on a task row"},
    {"qiro::RowResponses", "boxActivate()", "Space on a row's box"},
    {"qiro::RowResponses", "boxDown()", "pressing a row's box"},
    {"qiro::RowResponses", "boxUp()", "releasing a row's box"},
    {"qiro::Handoffs", "serverConnectedChanged()", "enrolling with a hand-off server (the account panel)"},
    {"qiro::Handoffs", "directRunsResumeAsked()", "turning on hand-offs to a server (interrupted runs)"},
    {"qiro::Handoffs", "directRunResumeAsked(QUuid)", "continuing a paused direct run"},
};

void collect(QObject* object, QSet<QObject*>& seen) {
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    for (QObject* child : object->children())
        collect(child, seen);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems())
            collect(child, seen);
    }
}

class Receivers : public test::ShellWiring {};

TEST_F(Receivers, EveryActionSignalOfThePartsHasAReceiver) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    // A page with rows and a task open in the pane: every view that answers is up.
    const QUuid task = add(QStringLiteral("Plan the trip"));
    add(QStringLiteral("Pack"), task);
    add(QStringLiteral("Renew the passport"));
    click(row(task));
    EXPECT_EVENTUALLY_EQ(model->sidePane()->openTask(), std::optional<QUuid>(task));

    QSet<QObject*> tree;
    collect(shell.get(), tree);
    collect(model, tree);
    collect(shell->shellState(), tree);
    collect(window, tree);
    collect(top(), tree);

    for (const Wanted& wanted : kWanted) {
        SCOPED_TRACE(wanted.action);
        int declaring = 0;
        int answered = 0;
        for (QObject* object : std::as_const(tree)) {
            if (!object->inherits(wanted.className))
                continue;
            const int index = object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(wanted.signal));
            if (index < 0)
                continue;
            ++declaring;
            if (ReceiverProbe::connected(*object, object->metaObject()->method(index)))
                ++answered;
        }
        EXPECT_GT(declaring, 0) << wanted.className << "::" << wanted.signal << " is in no object of the tree";
        EXPECT_EQ(answered, declaring) << wanted.className << "::" << wanted.signal << " has no receiver in "
                                       << declaring - answered << " of " << declaring << " objects";
    }
}

}  // namespace
}  // namespace qiro
