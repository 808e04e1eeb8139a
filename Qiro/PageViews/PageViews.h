#pragma once
// What the page's views read and where they send what a person does there:
// the list, board, day plan and roadmap view models, the filters panel, the
// sidebar, the start page and the data files' page actions. QML hands it to
// them as `AppModel.pageViews`; in C++ they keep it instead of the
// application model, so they reach only these features.
//
// It owns nothing: the day planner comes from the application model, which
// makes it on first use (it reads the calendar folder then). The model makes
// this after every feature it names and keeps it for the life of the process,
// and relays into `changed` every change a page view redraws from, so that the
// views follow one signal and this folder needs none of theirs.
//
// Main thread only.

#include "Qiro/PageViews/PageSources.h"
#include "Qiro/Roles/DayPlannerSource.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Boards;
class CapturePalette;
class Completion;
class CurrentPageTasks;
class DayPlanner;
class DisplaySettings;
class Onboarding;
class PageEdits;
class Selection;
class SidePane;
class Sidebar;
class UndoToasts;
class ViewRequests;
class WindowNotices;

class PageViews final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    struct Features {
        PageSources sources;
        Completion& completion;
        PageEdits& pageEdits;
        DisplaySettings& display;
        Onboarding& onboarding;
        Selection& selection;
        ViewRequests& requests;
        UndoToasts& undoToasts;
        SidePane& sidePane;
        Sidebar& sidebar;
        Boards& boards;
        CapturePalette& capture;
        WindowNotices& notices;
        // The page's list the list pages register.
        CurrentPageTasks& pageTasks;
    };

    // `planner` makes the day planner the first time it is asked for.
    PageViews(Features features, const DayPlannerSource& planner, QObject* parent);

    const PageSources& sources() const { return m_f.sources; }
    Store& store() const { return m_f.sources.store; }
    Page& page() const { return m_f.sources.page; }
    PageProjector& projector() const { return m_f.sources.projector; }
    RowInputs& rows() const { return m_f.sources.rows; }
    Completion& completion() const { return m_f.completion; }
    PageEdits& pageEdits() const { return m_f.pageEdits; }
    DisplaySettings& display() const { return m_f.display; }
    Onboarding& onboarding() const { return m_f.onboarding; }
    Selection& selection() const { return m_f.selection; }
    ViewRequests& requests() const { return m_f.requests; }
    UndoToasts& undoToasts() const { return m_f.undoToasts; }
    SidePane& sidePane() const { return m_f.sidePane; }
    Sidebar& sidebar() const { return m_f.sidebar; }
    Boards& boards() const { return m_f.boards; }
    CapturePalette& capture() const { return m_f.capture; }
    WindowNotices& notices() const { return m_f.notices; }
    CurrentPageTasks& pageTasks() const { return m_f.pageTasks; }
    DayPlanner& dayPlanner() const { return m_planner.dayPlanner(); }

Q_SIGNALS:
    // Something a page view shows from has changed: the page, its options, the
    // saved filters, the retained rows, whose tasks it shows or its mark, the
    // rows' inputs, pending completions, the start progress, the first weekday
    // or the store. The model relays each of those signals into this one, as a
    // direct connection, so a view hears of a change while it happens.
    void changed();

private:
    Features m_f;
    const DayPlannerSource& m_planner;
};

}  // namespace qiro
