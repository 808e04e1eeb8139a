#pragma once
// The list pages' keyboard map: an invisible item a list page places while
// it is shown. While it is in a window it filters that window's key presses
// and either performs a list command (and consumes the key) or lets the key
// go on. Text fields, pop-ups, dialogs and modal windows get their keys first:
// while anything but a task row, the page's list or the window itself has the
// keyboard, every key passes, and so while a dialog sheet, the account menu,
// the capture panel, a connection prompt, the activity or shortcut sheet or a
// delete confirmation is open, whoever has the keyboard. A task row has the keyboard when its RowSurface
// (or the surface's box key item) has it; the surface's responses name the task.
//
// Tab and Shift+Tab keep reading order with each list one stop after its
// header (ListTabStops); a list is entered on a row. A Loader left holding
// the keyboard after what it held went counts as nobody having it.
//
// Modifiers: Ctrl stands for the command key; Meta and Alt combinations pass;
// the keypad flag and Caps Lock are ignored.
//
// QML sets each feature it uses from `AppModel`; until every one is set every
// key passes. The page's task order comes from the selection. Main thread only.

#include <QPointer>
#include <QQuickItem>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace qiro {

class AccountMenu;
class ActivityLog;
class CapturePalette;
class Completion;
class FieldEdits;
class Handoffs;
class Page;
class PageEdits;
class RowSurface;
class Selection;
class SidePane;
class Store;
class TaskActions;
class TaskDeletion;
class ViewRequests;

class ListKeys : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/AccountMenu/AccountMenu.h")
    Q_MOC_INCLUDE("Qiro/ActivityLog/ActivityLog.h")
    Q_MOC_INCLUDE("Qiro/CapturePalette/CapturePalette.h")
    Q_MOC_INCLUDE("Qiro/Completion/Completion.h")
    Q_MOC_INCLUDE("Qiro/Deletion/TaskDeletion.h")
    Q_MOC_INCLUDE("Qiro/FieldEdits/FieldEdits.h")
    Q_MOC_INCLUDE("Qiro/Handoffs/Handoffs.h")
    Q_MOC_INCLUDE("Qiro/Page/Page.h")
    Q_MOC_INCLUDE("Qiro/PageEdits/PageEdits.h")
    Q_MOC_INCLUDE("Qiro/Selection/Selection.h")
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    Q_MOC_INCLUDE("Qiro/TaskActions/TaskActions.h")
    Q_MOC_INCLUDE("Qiro/ViewRequests/ViewRequests.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::Page* page READ page WRITE setPage NOTIFY inputsChanged)
    Q_PROPERTY(qiro::CapturePalette* capture READ capture WRITE setCapture NOTIFY inputsChanged)
    Q_PROPERTY(qiro::Handoffs* handoffs READ handoffs WRITE setHandoffs NOTIFY inputsChanged)
    Q_PROPERTY(qiro::Completion* completion READ completion WRITE setCompletion NOTIFY inputsChanged)
    Q_PROPERTY(qiro::ActivityLog* activity READ activity WRITE setActivity NOTIFY inputsChanged)
    Q_PROPERTY(qiro::AccountMenu* accountMenu READ accountMenu WRITE setAccountMenu NOTIFY inputsChanged)
    Q_PROPERTY(qiro::TaskDeletion* deletion READ deletion WRITE setDeletion NOTIFY inputsChanged)
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane WRITE setSidePane NOTIFY inputsChanged)
    Q_PROPERTY(qiro::Selection* selection READ selection WRITE setSelection NOTIFY inputsChanged)
    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY inputsChanged)
    Q_PROPERTY(qiro::PageEdits* pageEdits READ pageEdits WRITE setPageEdits NOTIFY inputsChanged)
    Q_PROPERTY(qiro::FieldEdits* fieldEdits READ fieldEdits WRITE setFieldEdits NOTIFY inputsChanged)
    Q_PROPERTY(qiro::ViewRequests* requests READ requests WRITE setRequests NOTIFY inputsChanged)
    Q_PROPERTY(qiro::TaskActions* taskActions READ taskActions WRITE setTaskActions NOTIFY inputsChanged)

public:
    explicit ListKeys(QQuickItem* parent = nullptr);
    ~ListKeys() override;

    Page* page() const;
    void setPage(Page* page);
    CapturePalette* capture() const;
    void setCapture(CapturePalette* capture);
    Handoffs* handoffs() const;
    void setHandoffs(Handoffs* handoffs);
    Completion* completion() const;
    void setCompletion(Completion* completion);
    ActivityLog* activity() const;
    void setActivity(ActivityLog* activity);
    AccountMenu* accountMenu() const;
    void setAccountMenu(AccountMenu* menu);
    TaskDeletion* deletion() const;
    void setDeletion(TaskDeletion* deletion);
    SidePane* sidePane() const;
    void setSidePane(SidePane* pane);
    Selection* selection() const;
    void setSelection(Selection* selection);
    Store* store() const;
    void setStore(Store* store);
    PageEdits* pageEdits() const;
    void setPageEdits(PageEdits* edits);
    FieldEdits* fieldEdits() const;
    void setFieldEdits(FieldEdits* edits);
    ViewRequests* requests() const;
    void setRequests(ViewRequests* requests);
    TaskActions* taskActions() const;
    void setTaskActions(TaskActions* actions);
    // Every feature the map uses is set.
    bool hasInputs() const;

    // What the map does with the key now: true when it is a list command
    // (performed when `perform`), false when it passes.
    bool handleKey(QKeyEvent* event, bool perform);

    enum class Focus { none, row, other };
    // Who has the keyboard: a task row (its id in `rowTask`), nobody in
    // particular (the window, its content or the page's list), or another control.
    Focus focusedRow(QUuid* rowTask = nullptr) const;
    // Focuses the task's row and scrolls it into view; when the list has not
    // built it, asks the page to reveal the task and tries once more a turn later.
    void revealRow(const QUuid& taskID);
    // The surface of the task's visible row in the window, none when not built.
    RowSurface* findRow(const QUuid& taskID) const;

Q_SIGNALS:
    void inputsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool focusRow(const QUuid& taskID);
    // Gives a Tab stop the keyboard; a list takes it on a row.
    void enterStop(QQuickItem* to, bool forward);
    void install(QQuickWindow* window);

    QPointer<Page> m_page;
    QPointer<CapturePalette> m_capture;
    QPointer<Handoffs> m_handoffs;
    QPointer<Completion> m_completion;
    QPointer<ActivityLog> m_activity;
    QPointer<AccountMenu> m_accountMenu;
    QPointer<TaskDeletion> m_deletion;
    QPointer<SidePane> m_sidePane;
    QPointer<Selection> m_selection;
    QPointer<Store> m_store;
    QPointer<PageEdits> m_pageEdits;
    QPointer<FieldEdits> m_fieldEdits;
    QPointer<ViewRequests> m_requests;
    QPointer<TaskActions> m_taskActions;
    QPointer<QQuickWindow> m_window;
};

}  // namespace qiro
