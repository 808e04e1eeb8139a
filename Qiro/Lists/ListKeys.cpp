#include "Qiro/Lists/ListKeys.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/Base/InputField.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Lists/ListTabStops.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Rows/RowSurface.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

namespace qiro {

namespace {

constexpr Qt::KeyboardModifiers kMask = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A task row is known by its surface: the surface itself or its box's key
// item has the keyboard while the row does, and the surface's responses name
// the task.
RowSurface* surfaceOf(QQuickItem* item) {
    if (auto* surface = qobject_cast<RowSurface*>(item))
        return surface;
    if (qobject_cast<RowBoxKeys*>(item))
        return qobject_cast<RowSurface*>(item->parentItem());
    return nullptr;
}

std::optional<QUuid> rowTask(const RowSurface* surface) {
    return surface->responses() ? idFromText(surface->responses()->taskID) : std::nullopt;
}

bool shownInTree(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible())
            return false;
    }
    return true;
}

RowSurface* findSurfaceIn(QQuickItem* item, const QUuid& taskID) {
    if (!item || !item->isVisible())
        return nullptr;
    if (auto* surface = qobject_cast<RowSurface*>(item); surface && rowTask(surface) == taskID)
        return surface;
    for (QQuickItem* child : item->childItems()) {
        if (RowSurface* found = findSurfaceIn(child, taskID))
            return found;
    }
    return nullptr;
}

// A modal pop-up (a dialog sheet) is open over the window. Pop-ups show in
// the window's overlay, each as an item whose QObject parent is the pop-up.
bool coveredBySheet(QQuickWindow& window) {
    // The overlay hangs beside the content, one or two levels below the top.
    QQuickItem* top = window.contentItem();
    while (top && top->parentItem())
        top = top->parentItem();
    if (!top)
        return false;
    QList<QQuickItem*> candidates = top->childItems();
    for (QQuickItem* child : top->childItems())
        candidates << child->childItems();
    for (QQuickItem* overlay : std::as_const(candidates)) {
        if (!overlay->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* shown : overlay->childItems()) {
            QObject* popup = shown->parent();
            if (shown->isVisible() && popup && popup->inherits("QQuickPopup") && popup->property("modal").toBool())
                return true;
        }
    }
    return false;
}

// The next item of the Tab chain after `start` that is not a task row (nor
// its box's key item); none when the chain comes back round.
QQuickItem* nextOutsideRows(QQuickItem* start) {
    QSet<QQuickItem*> visited;
    for (QQuickItem* candidate = start->nextItemInFocusChain(true);
         candidate && candidate != start && !visited.contains(candidate);
         candidate = candidate->nextItemInFocusChain(true)) {
        visited.insert(candidate);
        if (!surfaceOf(candidate))
            return candidate;
    }
    return nullptr;
}

QQuickItem* keysNamedItem(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = keysNamedItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* keysWindowRoot(QQuickWindow& window) {
    QQuickItem* top = window.contentItem();
    while (top && top->parentItem())
        top = top->parentItem();
    return top;
}

QQuickItem* keysFirstTabStop(QQuickItem* item) {
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    if (item->activeFocusOnTab())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = keysFirstTabStop(child))
            return found;
    }
    return nullptr;
}

// The side pane's first control in reading order (a task's project chip).
// Read off the item tree: Qt's forward chain passes over the inside of a
// focus scope that has had the keyboard before and would land further on.
QQuickItem* paneFirstStop(QQuickWindow& window) {
    QQuickItem* pane = keysNamedItem(keysWindowRoot(window), QStringLiteral("paneSlot"));
    return pane && pane->isVisible() ? keysFirstTabStop(pane) : nullptr;
}

// A Loader is a focus scope that keeps the keyboard itself when what had it
// inside goes (a panel closed, a list's row made again for another page):
// nothing the owner can see has it then.
bool strandedOn(const QQuickItem* item) {
    return item->inherits("QQuickLoader");
}

}  // namespace

ListKeys::ListKeys(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemHasContents, false);
}

ListKeys::~ListKeys() {
    install(nullptr);
}

Page* ListKeys::page() const { return m_page; }
void ListKeys::setPage(Page* page) { assignInput(*this, m_page, page, &ListKeys::inputsChanged); }
CapturePalette* ListKeys::capture() const { return m_capture; }
void ListKeys::setCapture(CapturePalette* capture) { assignInput(*this, m_capture, capture, &ListKeys::inputsChanged); }
Handoffs* ListKeys::handoffs() const { return m_handoffs; }
void ListKeys::setHandoffs(Handoffs* handoffs) { assignInput(*this, m_handoffs, handoffs, &ListKeys::inputsChanged); }
Completion* ListKeys::completion() const { return m_completion; }
void ListKeys::setCompletion(Completion* completion) { assignInput(*this, m_completion, completion, &ListKeys::inputsChanged); }
ActivityLog* ListKeys::activity() const { return m_activity; }
void ListKeys::setActivity(ActivityLog* activity) { assignInput(*this, m_activity, activity, &ListKeys::inputsChanged); }
AccountMenu* ListKeys::accountMenu() const { return m_accountMenu; }
void ListKeys::setAccountMenu(AccountMenu* menu) { assignInput(*this, m_accountMenu, menu, &ListKeys::inputsChanged); }
TaskDeletion* ListKeys::deletion() const { return m_deletion; }
void ListKeys::setDeletion(TaskDeletion* deletion) { assignInput(*this, m_deletion, deletion, &ListKeys::inputsChanged); }
SidePane* ListKeys::sidePane() const { return m_sidePane; }
void ListKeys::setSidePane(SidePane* pane) { assignInput(*this, m_sidePane, pane, &ListKeys::inputsChanged); }
Selection* ListKeys::selection() const { return m_selection; }
void ListKeys::setSelection(Selection* selection) { assignInput(*this, m_selection, selection, &ListKeys::inputsChanged); }
Store* ListKeys::store() const { return m_store; }
void ListKeys::setStore(Store* store) { assignInput(*this, m_store, store, &ListKeys::inputsChanged); }
PageEdits* ListKeys::pageEdits() const { return m_pageEdits; }
void ListKeys::setPageEdits(PageEdits* edits) { assignInput(*this, m_pageEdits, edits, &ListKeys::inputsChanged); }
FieldEdits* ListKeys::fieldEdits() const { return m_fieldEdits; }
void ListKeys::setFieldEdits(FieldEdits* edits) { assignInput(*this, m_fieldEdits, edits, &ListKeys::inputsChanged); }
ViewRequests* ListKeys::requests() const { return m_requests; }
void ListKeys::setRequests(ViewRequests* requests) { assignInput(*this, m_requests, requests, &ListKeys::inputsChanged); }
TaskActions* ListKeys::taskActions() const { return m_taskActions; }
void ListKeys::setTaskActions(TaskActions* actions) { assignInput(*this, m_taskActions, actions, &ListKeys::inputsChanged); }

bool ListKeys::hasInputs() const {
    return m_page && m_capture && m_handoffs && m_completion && m_activity && m_accountMenu && m_deletion &&
           m_sidePane && m_selection && m_store && m_pageEdits && m_fieldEdits && m_requests && m_taskActions;
}

void ListKeys::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange)
        install(value.window);
    QQuickItem::itemChange(change, value);
}

void ListKeys::install(QQuickWindow* window) {
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep window shortcuts off the keys the map takes now.
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key, false)) {
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event), true);
    return false;
}

ListKeys::Focus ListKeys::focusedRow(QUuid* rowTaskID) const {
    if (!m_window)
        return Focus::other;
    QQuickItem* item = m_window->activeFocusItem();
    // An application window's content item sits inside the window's root item:
    // either one holding the keyboard means no control does.
    const auto* applicationContent = m_window->property("contentItem").value<QQuickItem*>();
    if (!item || item == m_window->contentItem() || item == applicationContent ||
        item->property("listKeysSurface").toBool() || strandedOn(item))
        return Focus::none;
    RowSurface* surface = surfaceOf(item);
    if (!surface)
        return Focus::other;
    if (rowTaskID)
        *rowTaskID = rowTask(surface).value_or(QUuid());
    return Focus::row;
}

bool ListKeys::handleKey(QKeyEvent* event, bool perform) {
    const Qt::KeyboardModifiers flags = event->modifiers() & kMask;
    const int key = event->key();
    const bool window = hasInputs() && m_window && !QGuiApplication::modalWindow();

    // 1. An open filters panel takes Escape; every other key passes.
    if (window && m_page->filtersPresented()) {
        if (key == Qt::Key_Escape && flags == Qt::NoModifier) {
            if (perform)
                m_page->setFiltersPresented(false);
            return true;
        }
        return false;
    }
    // 2. The gates: whatever covers the list or holds the keyboard beside it
    // (a sheet, the account menu, the capture panel, a pending connection,
    // the activity or shortcut sheet, a held box) keeps its keys off the list.
    if (!window || coveredBySheet(*m_window) || m_capture->capturePanelPresented() || m_handoffs->pendingConnectionTask() ||
        m_completion->pressedTask() || !m_activity->activityScope().isEmpty() ||
        m_accountMenu->accountMenuPresented() || m_accountMenu->shortcutsPresented() ||
        m_deletion->bulkDeletePending())
        return false;
    // 3. Tab in the task chat's composer, the pane shown: on to the next
    // control, past the rows (Qt's chain would step through every row).
    if (key == Qt::Key_Tab && flags == Qt::NoModifier && m_sidePane->paneShown()) {
        QQuickItem* focused = m_window->activeFocusItem();
        if (focused && focused->property("listKeysComposer").toBool()) {
            QQuickItem* next = nextOutsideRows(focused);
            if (!next)
                return false;
            if (perform)
                next->forceActiveFocus(Qt::TabFocusReason);
            return true;
        }
    }
    QUuid rowID;
    const Focus focus = focusedRow(&rowID);
    // Tab and Shift+Tab in reading order, each list one stop after its header
    // (Tab from a list with the pane shown is the pane's, below).
    const bool tab = key == Qt::Key_Tab && flags == Qt::NoModifier;
    const bool backtab = key == Qt::Key_Backtab && (flags & ~Qt::ShiftModifier) == Qt::NoModifier;
    if ((tab && !(focus != Focus::other && m_sidePane->paneShown())) || backtab) {
        if (QQuickItem* to = ListTabStops::next(m_window->activeFocusItem(), tab)) {
            if (perform)
                enterStop(to, tab);
            return true;
        }
    }
    // 4. Another control has the keyboard.
    if (focus == Focus::other)
        return false;

    // 5. Targets: only tasks of this page, so a key never acts on rows it hides.
    const QList<QUuid> order = m_selection->pageTaskOrder();
    const QSet<QUuid> onPage(order.cbegin(), order.cend());
    std::optional<QUuid> focusedID = m_selection->selectedTask();
    if (!focusedID && focus == Focus::row && !rowID.isNull())
        focusedID = rowID;
    if (focusedID && !onPage.contains(*focusedID))
        focusedID.reset();
    QList<QUuid> targets;
    if (!m_selection->selectedTasks().isEmpty()) {
        for (const QUuid& id : order) {
            if (m_selection->selectedTasks().contains(id))
                targets.append(id);
        }
    } else if (focusedID) {
        targets.append(*focusedID);
    }
    Store& store = *m_store;

    // 6. The tables.
    if (flags == Qt::NoModifier) {
        if (!targets.isEmpty()) {
            if (key >= Qt::Key_1 && key <= Qt::Key_4) {
                if (perform)
                    m_pageEdits->applyBulkChange(targets, Store::BulkEdit{Store::BulkEdit::SetPriority{
                                                        static_cast<Priority>(key - Qt::Key_0)}},
                                           QStringLiteral("Set priority"));
                return true;
            }
            if (key == Qt::Key_E) {
                if (perform)
                    m_completion->completeTasks(QSet<QUuid>(targets.cbegin(), targets.cend()));
                return true;
            }
            if (key == Qt::Key_T || key == Qt::Key_V || key == Qt::Key_L) {
                if (!focusedID)
                    return false;
                // Opens the task and its field line at the key's field.
                if (perform) {
                    m_sidePane->openTaskInPane(*focusedID);
                    m_fieldEdits->editFieldsCommand(key == Qt::Key_T   ? QStringLiteral("date")
                                             : key == Qt::Key_V ? QStringLiteral("project")
                                                                : QStringLiteral("label"));
                }
                return true;
            }
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
                if (perform)
                    m_deletion->setBulkDeleteRequest(QSet<QUuid>(targets.cbegin(), targets.cend()));
                return true;
            }
        }
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            if (order.isEmpty())
                return false;
            if (perform) {
                if (const std::optional<QUuid> id = m_sidePane->moveSelection(key == Qt::Key_Down ? 1 : -1))
                    revealRow(*id);
            }
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const std::optional<QUuid> selected = m_selection->selectedTask();
            if (focus != Focus::row || !selected || *selected == rowID || !store.task(*selected))
                return false;
            if (perform)
                m_sidePane->openTaskInPane(*selected);
            return true;
        }
        case Qt::Key_Tab:
            if (!m_sidePane->paneShown())
                return false;
            // Into the pane at its first control (the header's project chip
            // for a task), the way Shift+Tab comes back out of it, from a
            // list's row or a board's card alike; only a pane without a
            // control asks its field to take the keyboard.
            if (perform) {
                if (QQuickItem* to = ListTabStops::next(m_window->activeFocusItem(), true))
                    enterStop(to, true);
                else if (QQuickItem* first = paneFirstStop(*m_window))
                    first->forceActiveFocus(Qt::TabFocusReason);
                else
                    m_requests->setPaneFocus();
            }
            return true;
        case Qt::Key_Escape:
            if (!m_selection->selectedTasks().isEmpty()) {
                if (perform)
                    m_selection->setSelectedTasks({});
                return true;
            }
            if (m_sidePane->paneShown()) {
                if (perform)
                    m_sidePane->closePane();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    if (flags == Qt::ShiftModifier) {
        if (key != Qt::Key_Down && key != Qt::Key_Up)
            return false;
        if (order.isEmpty())
            return false;
        if (perform) {
            if (const std::optional<QUuid> id = m_selection->extendSelection(order, key == Qt::Key_Down ? 1 : -1))
                revealRow(*id);
        }
        return true;
    }
    if (flags == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A:
            if (perform)
                m_selection->setSelectedTasks(onPage);
            return true;
        case Qt::Key_BracketRight:
        case Qt::Key_BracketLeft:
            // The same steps as the task menu's entries.
            if (perform && focusedID) {
                if (key == Qt::Key_BracketRight)
                    m_taskActions->indentTask(*focusedID);
                else
                    m_taskActions->outdentTask(*focusedID);
            }
            return true;
        case Qt::Key_D:
            if (perform && focusedID)
                m_taskActions->duplicateTask(*focusedID);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (!focusedID)
                return false;
            if (perform) {
                const QUuid id = *focusedID;
                m_taskActions->reorderTask(id, key == Qt::Key_Down ? 1 : -1);
                revealRow(id);
            }
            return true;
        default:
            return false;
        }
    }
    if (flags == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key != Qt::Key_C || !focusedID)
            return false;
        if (perform)
            m_taskActions->copyTaskLinks(*focusedID);
        return true;
    }
    return false;
}

void ListKeys::enterStop(QQuickItem* to, bool forward) {
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    // A list is entered on a row, so the keyboard shows where it is: the
    // selected task's, else the first one's (which a row's focus selects).
    if (ListTabStops::isList(to) && hasInputs()) {
        const QList<QUuid> order = m_selection->pageTaskOrder();
        std::optional<QUuid> target = m_selection->selectedTask();
        if (target && !order.contains(*target))
            target.reset();
        if (!target && !order.isEmpty())
            target = order.first();
        if (target) {
            ListTabStops::focus(to, reason);
            revealRow(*target);
            return;
        }
    }
    ListTabStops::focus(to, reason);
}

RowSurface* ListKeys::findRow(const QUuid& taskID) const {
    RowSurface* surface = m_window ? findSurfaceIn(m_window->contentItem(), taskID) : nullptr;
    return surface && shownInTree(surface) ? surface : nullptr;
}

bool ListKeys::focusRow(const QUuid& taskID) {
    RowSurface* surface = findRow(taskID);
    if (!surface)
        return false;
    // The row (the surface's item) scrolls itself into its list.
    if (QQuickItem* row = surface->parentItem(); row && row->metaObject()->indexOfMethod("revealInList()") >= 0)
        QMetaObject::invokeMethod(row, "revealInList");
    if (m_window && m_window->activeFocusItem() != surface)
        surface->focusRow();
    return true;
}

void ListKeys::revealRow(const QUuid& taskID) {
    if (!m_window)
        return;
    if (focusRow(taskID))
        return;
    if (m_requests)
        m_requests->revealTask(taskID);
    QTimer::singleShot(0, this, [self = QPointer<ListKeys>(this), taskID] {
        if (self)
            self->focusRow(taskID);
    });
}

}  // namespace qiro
