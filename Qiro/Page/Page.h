#pragma once
// The page: which page is shown (the destination), its who and mark choice,
// the filters panel's presentation and anchor, the rows a filtered page keeps
// after a change, the options stored per page, the owner's saved filters and
// whether the day plan is hidden; the page rules read from them (stored and
// effective options, layout, what the page honours, title) and every setter
// of page options, layouts and saved filters.
//
// Used by the page header, lists, boards, the day page, the filters panel and
// the sidebar (QML as `AppModel.page`); in C++ by the list and board models,
// the filters panel model, the sidebar, the page's
// projection (PageProjector) and the model's view preferences, which read
// and write the options, saved filters and plan visibility kept here. It reads
// the hand-off sets through HandoffInputs and holds the window still through
// the window state; the projection (the current one, what the page would list,
// the display calendar) and the pending completions are handed over once they
// exist (setProjector, setCompletions). The start flow, the selection and the
// view preferences' save follow its signals. The conversation's page tools
// reach it through the roles it plays (Qiro/Roles).
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store outlives it.

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Page/FiltersPanelChoice.h"
#include "Qiro/Roles/PageFilterControls.h"
#include "Qiro/Roles/PageListingControl.h"
#include "Qiro/Roles/PageViewControls.h"
#include "Qiro/Roles/PageViewRecord.h"
#include "Qiro/Roles/SavedFilterEdits.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class HandoffInputs;
class HeldCompletions;
class PageProjector;
class Store;
class TaskItem;
class WindowState;

class Page final : public QObject,
                   public SavedFilterEdits,
                   public PageListingControl,
                   public PageViewControls,
                   public PageFilterControls,
                   public PageViewRecord {
    Q_OBJECT
    // Not "Page": that would hide QtQuick.Controls' Page in this module's files.
    QML_NAMED_ELEMENT(ShownPage)
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(qiro::Destination destination READ destination WRITE setDestination NOTIFY destinationChanged)
    // "all", "mine", "kiv", "work"
    Q_PROPERTY(QString pageWho READ pageWhoName WRITE setPageWhoName NOTIFY pageWhoChanged)
    // "any", "needsYou", "waiting"
    Q_PROPERTY(QString pageMark READ pageMarkName WRITE setPageMarkName NOTIFY pageMarkChanged)
    Q_PROPERTY(
        bool filtersPresented READ filtersPresented WRITE setFiltersPresented NOTIFY filtersPresentedChanged FINAL)
    Q_PROPERTY(QRectF filtersAnchor READ filtersAnchor WRITE setFiltersAnchor NOTIFY filtersAnchorChanged)
    Q_PROPERTY(bool planHidden READ planHidden WRITE setPlanHidden NOTIFY planHiddenChanged)

public:
    // `handoffs` gives the hand-off sets the marks and the saved filters' counts
    // read; `window` is held still while the day plan shows or hides.
    Page(Store& store, const HandoffInputs& handoffs, WindowState& window, QObject* parent);

    // The page's projection over this page, made after it: the current
    // projection (its matches, agents, visible rows), whether the page would
    // list a task, and the display calendar. Handed over once, before any read.
    void setProjector(PageProjector& projector) { m_projector = &projector; }
    // The completions still in their hold (they count as open), made after the
    // page and handed over once; until then none is pending.
    void setCompletions(const HeldCompletions& completions) { m_completions = &completions; }

    // MARK: Fields

    const Destination& destination() const { return m_destination; }
    // Every assignment runs the start flow's leave and open; a change also
    // resets the mark, drops the retained rows and the multi-selection.
    void setDestination(const Destination& destination);
    Q_INVOKABLE void showPage(const QString& kindName);  // a page without payload ("inbox", ...)
    Q_INVOKABLE void showProject(const QString& projectID);
    Q_INVOKABLE void showLabel(const QString& name);
    Q_INVOKABLE void showSavedFilter(const QString& filterID);
    PageViewOptions::Who pageWho() const override { return m_pageWho; }
    void setPageWho(PageViewOptions::Who who) override;
    PageViewOptions::Mark pageMark() const override { return m_pageMark; }
    void setPageMark(PageViewOptions::Mark mark) override;
    bool filtersPresented() const { return m_filtersPresented; }
    void setFiltersPresented(bool presented) override;
    QRectF filtersAnchor() const { return m_filtersAnchor; }
    void setFiltersAnchor(const QRectF& anchor);
    const QSet<QUuid>& pageRetained() const { return m_pageRetained; }
    void setPageRetained(const QSet<QUuid>& ids);
    const QList<SavedFilter>& savedFilters() const override { return m_savedFilters; }
    void setSavedFilters(const QList<SavedFilter>& filters) override;
    const QHash<QString, PageViewOptions>& viewOptions() const override { return m_viewOptions; }
    void setViewOptions(const QHash<QString, PageViewOptions>& options) override;
    bool planHidden() const { return m_planHidden; }
    void setPlanHidden(bool hidden);

    // QML faces of who and mark; unknown names change nothing.
    QString pageWhoName() const;
    void setPageWhoName(const QString& name);
    QString pageMarkName() const;
    void setPageMarkName(const QString& name);

    // MARK: Page view rules (PageRules.cpp)

    // Every rule of the current page, worked out once.
    struct Rules {
        PageViewOptions stored;
        ProjectLayout layout = ProjectLayout::list;
        bool allowsGrouping = false;
        bool allowsSorting = false;
        PageViewOptions effective;
    };
    Rules rules() const;
    // The current page's options as stored, before the page rules apply.
    PageViewOptions storedViewOptions() const;
    // The options that take effect: fields the page does not honour are neutral.
    PageViewOptions effectiveViewOptions() const;
    // Rows may be dragged: not a saved filter, no active filter, not the start page.
    bool rowsReorderable() const;
    ProjectLayout pageLayout() const override;
    // The layout stored for the Upcoming page, whatever page is shown.
    ProjectLayout upcomingLayout() const;
    bool pageAllowsGrouping() const override;
    bool pageAllowsSorting() const override;
    bool pageAllowsDateFilter() const override;
    bool pageAllowsProjectFilter() const override;
    bool isKivWorkPage() const;
    bool isGroupedList() const;
    Q_INVOKABLE QString pageTitle() const;
    std::optional<SavedFilter> savedFilterForDestination() const;
    // The built-in filter of Kiv's work, then the owner's.
    QList<SavedFilter> allSavedFilters() const override;
    // Whether the filters panel shows "Who" and the header its owner word.
    bool pageShowsOwnerFilter() const;
    // The tasks a mark selects: none for any.
    QSet<QUuid> markTaskIDs(PageViewOptions::Mark mark) const;
    // The project whose tasks the page lists: a project page's project, the
    // Inbox on the Inbox page, none elsewhere.
    std::optional<QUuid> pageProject() const;
    // The page's project as text for QML ("" on pages without one).
    Q_INVOKABLE QString pageProjectID() const;

    // MARK: Page option setters (PageOptions.cpp)
    // Each changes a copy of the stored options and writes it back through
    // writePageOptions, which decides where the page keeps its options.

    void setPageGrouping(PageViewOptions::Grouping grouping) override;
    void setPageSort(PageViewOptions::Sort sort) override;
    void setPageDescending(bool descending) override;
    void togglePageDescending();
    void setPageCompleted(bool completed) override;
    void setPageDateFilter(PageViewOptions::DateFilter date) override;
    void togglePageDateFilter(PageViewOptions::DateFilter date);
    void setPagePriorities(const QList<Priority>& priorities) override;
    void togglePagePriority(Priority priority);
    void setPageLabels(const QStringList& labels) override;
    void setPageProjects(const QList<QUuid>& projects) override;
    void clearPageChoice(FiltersPanelChoice choice);
    void setPageWhoFilter(PageViewOptions::Who who) override;
    void setPageMarkFilter(PageViewOptions::Mark mark) override;
    void togglePageMarkFilter(PageViewOptions::Mark mark);
    Q_INVOKABLE void resetPageFilters() override;
    void updatePageOptions(const std::function<void(PageViewOptions&)>& edit);
    // Completed tasks, anyone's, with any mark: every task of the page.
    void showEverythingOnPage() override;

    // MARK: Page settings (PageSettings.cpp)

    // Sets the layout of `page` (the current page when none); a layout the
    // page does not offer changes nothing.
    void setPageLayout(ProjectLayout layout, const std::optional<Destination>& page = std::nullopt) override;
    void setShownPageLayout(ProjectLayout layout) override { setPageLayout(layout); }
    // Saves the current page as a new saved filter and shows it; none for a blank name.
    std::optional<SavedFilter> saveFilterFromPage(const QString& name) override;
    // Keeps a just-added task on a filtered page it belongs on.
    void retainAddedTask(const TaskItem& task);
    // Keeps a shown task on screen after a change to it.
    void retainShownTask(const QUuid& taskID);
    // Keeps the task listed whatever the page's filters say.
    void keepListedOnPage(const QUuid& taskID) override;
    Q_INVOKABLE void togglePlanHidden();
    // The distinct top-level ancestors of the tasks, in the order first reached.
    QList<TaskItem> rootTasks(const QList<TaskItem>& tasks) const;
    // Options that order a list as the page sorts, without dropping a task.
    PageViewOptions listOrderOptions() const;
    struct PageEmptyText {
        QString title;
        QString message;
        bool filtered = false;
        friend bool operator==(const PageEmptyText&, const PageEmptyText&) = default;
    };
    // What an empty page says; none when it shows rows or says nothing.
    std::optional<PageEmptyText> pageEmptyText() const;
    // In-place changes: always one notification.
    void modifyViewOptions(const std::function<void(QHash<QString, PageViewOptions>&)>& edit);
    void modifySavedFilters(const std::function<void(QList<SavedFilter>&)>& edit);

    // MARK: Saved filters (SavedFilters.cpp)

    // Appends a filter under the trimmed name and shows it; none for a blank name.
    std::optional<SavedFilter> addSavedFilter(const QString& name, const PageViewOptions& options) override;
    void renameSavedFilter(const QUuid& filterID, const QString& name) override;
    void toggleSavedFilterFavorite(const QUuid& filterID) override;
    // The built-in filter cannot be deleted; an unknown id still drops its
    // stored page options and leaves its page.
    void deleteSavedFilter(const QUuid& filterID) override;
    // The options the page keeps of its own; none when it keeps none.
    std::optional<PageViewOptions> ownPageOptions(const Destination& page) const override;
    // Puts a deleted filter back at `index` (clamped), with its page's own options when given.
    void restoreSavedFilter(const SavedFilter& filter, qsizetype index,
                            const std::optional<PageViewOptions>& pageOptions) override;
    // Per filter, how many of the tasks that need the owner it shows (only positive counts).
    QHash<QUuid, int> savedFilterAttentionCounts() const;
    // QML faces: ids as upper-case UUID text; unknown text changes nothing.
    Q_INVOKABLE void renameSavedFilter(const QString& filterID, const QString& name);
    Q_INVOKABLE void toggleSavedFilterFavorite(const QString& filterID);

Q_SIGNALS:
    void destinationChanged();
    void pageWhoChanged();
    void pageMarkChanged();
    void filtersPresentedChanged();
    void filtersAnchorChanged();
    void pageRetainedChanged();
    void savedFiltersChanged();
    void viewOptionsChanged();
    void planHiddenChanged();
    // The options, saved filters or plan the view preferences carry were
    // edited: they are saved.
    void viewPreferencesEdited();
    // Every assignment of the page, also one that keeps it: the start page
    // was left, and the start page was shown (the start flow follows both).
    void startPageLeft();
    void startPageShown();
    // Another page was shown, after its mark and kept rows were reset: the
    // multi-selection belongs to the page it was made on and goes with it
    // (kept, a key would act on tasks the new page does not show).
    void pageLeft();

private:
    // Stores `value`; notifies through `changed` only when it differs.
    template <typename T>
    bool assign(T& field, T value, void (Page::*changed)());
    bool allowsGroupingIn(ProjectLayout layout) const;
    QSet<QUuid> pendingCompletions() const;
    void writePageOptions(PageViewOptions options);

    Store& m_store;
    const HandoffInputs& m_handoffInputs;
    WindowState& m_window;
    PageProjector* m_projector = nullptr;
    const HeldCompletions* m_completions = nullptr;
    Destination m_destination;
    PageViewOptions::Who m_pageWho = PageViewOptions::Who::all;
    PageViewOptions::Mark m_pageMark = PageViewOptions::Mark::any;
    bool m_filtersPresented = false;
    QRectF m_filtersAnchor;
    QSet<QUuid> m_pageRetained;
    QList<SavedFilter> m_savedFilters;
    QHash<QString, PageViewOptions> m_viewOptions;
    bool m_planHidden = false;
};

template <typename T>
bool Page::assign(T& field, T value, void (Page::*changed)()) {
    return assignObserved(*this, field, std::move(value), changed);
}

}  // namespace qiro
