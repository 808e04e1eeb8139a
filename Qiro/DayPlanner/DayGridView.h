#pragma once
// The day grid: one day of the day plan from 08:00 to 18:00, with the day's
// task blocks, placeholders and calendar events, drawn by this item and edited
// with the mouse, the keys, a context menu and drags. Everything it changes
// goes through the application model and the store.
//
// The host (the day canvas) hands it the model, the day, the blocks and the
// events with `update` on every page update, and its companions: one
// completion checkbox per task block (made once per block id), the resize lip
// (fades 0.2 s, never takes input), the inline name input and the drag proxy
// (the selection-tinted rectangle a task block's Qt Quick drag moves, shown
// while no landing is: over the grid the landing itself shows the block's
// new time, off it the proxy goes with the pointer). The
// checkbox and the input come as QML components or as the files to load them
// from at their first making (an empty plan makes no checkbox, and most days
// never name a block); a component given wins over a file. Selection, hover,
// gestures, the input and the removed-block strip survive updates.
//
// Drawing, resizing, moving a placeholder or carrying a task block with the
// pointer near the top or bottom edge of the `scroller` (the page's
// Flickable) scrolls it, faster the
// nearer the edge and fastest beyond it, for as long as the pointer stays
// there; the gesture follows the pointer over the moving grid.
//
// Main thread only, but for `paint`, which the scene graph may call on its
// render thread: it draws the DayGridPicture gathered at the last polish and
// reads nothing else. Every change that alters the drawing asks for a polish.

#include "QiroDesign/Marks/PaintedValue.h"
#include "Qiro/DayPlanner/DayGridGeometry.h"
#include "Qiro/DayPlanner/DayGridPicture.h"
#include "Qiro/DayPlanner/DayTaskDraft.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class PageViews;
class DayGridCanvas;

class DayGridView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QQmlComponent* checkboxComponent MEMBER m_checkboxComponent)
    Q_PROPERTY(QUrl checkboxSource MEMBER m_checkboxSource)
    // Given to every checkbox at its making, beside its task and block ids.
    Q_PROPERTY(QVariantMap checkboxProperties MEMBER m_checkboxProperties)
    Q_PROPERTY(QQmlComponent* editorComponent MEMBER m_editorComponent)
    Q_PROPERTY(QUrl editorSource MEMBER m_editorSource)
    Q_PROPERTY(QQuickItem* lip MEMBER m_lip)
    Q_PROPERTY(QQuickItem* dragProxy MEMBER m_dragProxy)
    Q_PROPERTY(QQuickItem* scroller MEMBER m_scroller)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    // A drag over the grid shows where it would land.
    Q_PROPERTY(bool landingShown READ landingShown NOTIFY landingShownChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(int keyboardMinute READ keyboardMinute NOTIFY keyboardChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY keyboardChanged)
    // Reached with Tab (and not clicked since): the page rings it, as the
    // keyboard's place would otherwise not show until Up or Down.
    Q_PROPERTY(bool tabFocused READ tabFocused NOTIFY tabFocusedChanged)

public:
    enum class Gesture { resize, move, draw };
    struct Interaction {
        Gesture gesture;
        DayBlock block;  // as it was at the press (none for a draw)
    };
    // One menu item: its title, whether it acts, and what it does.
    struct MenuItem {
        QString title;
        bool enabled = true;
        std::function<void()> action;
    };

    explicit DayGridView(QQuickItem* parent = nullptr);
    ~DayGridView() override;

    // The host's update: stores the four values, brings the checkboxes into
    // line with the task blocks, lays out the companions and repaints.
    void update(PageViews* views, Instant day, QList<DayBlock> blocks, QList<DayEvent> events);

    // MARK: State (read by tests and the accessibility layer)
    PageViews* views() const;
    Instant day() const { return m_day; }
    const QList<DayBlock>& blocks() const { return m_blocks; }
    const QList<DayEvent>& events() const { return m_events; }
    int blockCount() const { return int(m_blocks.size()); }
    const std::optional<QUuid>& hovered() const { return m_hovered; }
    const std::optional<QUuid>& hoveredEdge() const { return m_hoveredEdge; }
    const std::optional<QUuid>& selected() const { return m_selected; }
    const std::optional<DayBlock>& preview() const { return m_preview; }
    const std::optional<DaySpan>& landing() const { return m_landing; }
    const std::optional<DayBlock>& dragBlock() const { return m_dragBlock; }
    const std::optional<DayBlock>& removed() const { return m_removed; }
    const std::optional<DayBlock>& resizeUndo() const { return m_resizeUndo; }
    const std::optional<DayBlock>& editingBlock() const { return m_editingBlock; }
    const std::optional<Interaction>& interaction() const { return m_interaction; }
    bool editingTask() const { return m_editingTask; }
    bool keyboardCursor() const { return m_keyboardCursor; }
    int keyboardMinute() const { return m_keyboardMinute; }
    bool tabFocused() const { return m_tabFocused; }
    bool resizeStopped() const { return m_resizeStopped; }
    DayTaskDraft* taskDraft() const { return m_draft; }
    QQuickItem* editor() const { return m_editor; }
    const QHash<QUuid, QQuickItem*>& checkboxes() const { return m_checkboxes; }
    bool dragging() const { return m_dragBlock.has_value(); }
    bool landingShown() const { return m_landing.has_value(); }
    bool editing() const { return m_editor != nullptr; }
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    // Whether the grid counts as focused for the keyboard cursor (tests can pin it).
    bool hasKeyFocus() const;

    // MARK: Geometry (DayGridView.cpp)
    QList<DayBlock> shownBlocks() const;
    // Events and shown blocks that share time split the block column
    // (DayGridLanes): the lane of each event, in order, and of each shown
    // block, by id (a block not shown has the whole column).
    struct Lanes {
        QList<DayGridLane> events;
        QHash<QUuid, DayGridLane> blocks;
        DayGridLane of(const DayBlock& block) const { return blocks.value(block.id); }
    };
    Lanes lanes() const;
    // A shown block's frame in its lane.
    QRectF frame(const DayBlock& block) const;
    QList<DaySpan> occupiedSpans(const std::optional<QUuid>& excluding) const;
    std::optional<DayBlock> resizeEdgeBlock(QPointF point) const;
    std::optional<DayBlock> block(QPointF point) const;
    void layoutCheckboxes();
    void layoutEditor();
    void updateLip(bool animated);

    // MARK: Texts (DayGridView+Drawing.cpp)
    Instant dateAtMinute(std::int64_t minute) const;
    QString timeText(std::int64_t minute) const;
    QString hourText(std::int64_t minute) const;
    QString spanText(std::int64_t start, std::int64_t end) const;
    std::int64_t currentMinute() const;
    // What a paint shows now, from the grid, the store and the model.
    DayGridPicture picture() const;
    // Draws picture() (main thread: tests and the still image).
    void draw(DayGridCanvas& canvas) const;
    // Draws the picture of the last polish (any thread).
    void paint(QPainter* painter) override;
    // The grid of `width` x 736 points drawn into an image (the still canvas).
    static QImage still(PageViews* views, Instant day, const QList<DayBlock>& blocks, const QList<DayEvent>& events,
                        double width, double devicePixelRatio, bool dark);

    // MARK: Hover (DayGridView+Pointer.cpp)
    void hoverTo(QPointF point);
    void hoverLeft();

    // MARK: Pointer editing (DayGridView+Pointer.cpp)
    void press(QPointF point, Qt::KeyboardModifiers modifiers);
    void dragTo(QPointF point);
    void release(QPointF point);
    void place(const DayBlock& block);
    void removePlaceholder(const DayBlock& block);
    void restoreRemoved();
    // The pointer of a gesture is at `scenePoint`: starts or stops the autoscroll.
    void followPointer(QPointF scenePoint);
    bool autoscrolling() const { return m_autoscroll.isActive(); }
    // One step of the autoscroll: scrolls, then moves the gesture to the
    // pointer's new place in the grid; false (and stopped) when nothing moved.
    bool autoscrollPass();

    // MARK: Menus (DayGridView+Menu.cpp)
    QList<MenuItem> menuAt(QPointF point);
    QList<MenuItem> taskInputMenu();
    void toggleEditingKind();
    QList<MenuItem> keyboardCursorActions();
    // The menu's titles and enabled flags for QML; `chooseMenuItem` runs one.
    QVariantList menuEntriesAt(double x, double y);
    QVariantList inputMenuEntries();
    Q_INVOKABLE void chooseMenuItem(int index);
    // The inline input's own menu, shown by the host at a point.
    Q_INVOKABLE void requestInputMenu(double x, double y);

    // MARK: Keys and undo (DayGridView+Keys.cpp)
    bool key(int key, Qt::KeyboardModifiers modifiers);
    Q_INVOKABLE void gridUndo();
    // One accessible element per block (its name and its two actions), then
    // one per calendar event (its name only).
    struct BlockAccessible {
        std::optional<DayBlock> block;
        QString name;
        QRectF rect;
        QStringList actions;  // "Make it a task"/"Make it a placeholder", "Open"
        friend bool operator==(const BlockAccessible&, const BlockAccessible&) = default;
    };
    QList<BlockAccessible> blockAccessibles() const;
    void runBlockAction(const DayBlock& block, const QString& action);
    QString accessibleValue() const { return timeText(m_keyboardMinute); }
    static QString accessibleDescription();

    // MARK: Drops (DayGridView+Drop.cpp)
    struct DropTarget {
        std::optional<DayBlock> dragged;
        QUuid taskID;
        DaySpan span;
    };
    std::optional<DropTarget> dropTarget(const QString& text, QPointF point) const;
    // Drag entered or moved: true when the drag would land.
    bool dragMoved(const QString& text, QPointF point);
    void dragExited();
    bool dropped(const QString& text, QPointF point);
    void setLanding(const std::optional<DaySpan>& landing);
    // The grid's own task-block drag ended (dropped anywhere or cancelled).
    void dragSessionEnded();

    // MARK: Naming and conversion (DayGridView+Naming.cpp)
    void beginEditing(const DayBlock& block, bool asTask);
    Q_INVOKABLE void finishEditing(bool cancel);
    void convertBlock(const DayBlock& block);
    void beginNewBlock(std::int64_t minute, bool placeholder);

Q_SIGNALS:
    void darkChanged();
    void draggingChanged();
    void landingShownChanged();
    void editingChanged();
    void keyboardChanged();
    void tabFocusedChanged();
    // The proxy should drop where it is (the press ended a task-block drag).
    void dropRequested();
    // The host shows the context menu of these entries at a point.
    void menuRequested(double x, double y, QVariantList entries);
    // The host scrolls the rect into view (the keyboard cursor moved).
    void revealRequested(double x, double y, double width, double height);

protected:
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updatePolish() override;

private:
    void syncCheckboxes();
    // The component given, else the one loaded from `source` (once; null,
    // with one warning per file for the whole program, when the file does
    // not load).
    QQmlComponent* companion(QQmlComponent* given, const QUrl& source);
    std::optional<DayBlock> activeResizeBlock() const;
    bool isDrawingNewBlock() const;
    void startBlockDrag(const DayBlock& block, QPointF point);
    void moveProxy(QPointF point);
    bool ownsPoint(QPointF point) const;
    // The grid's own block drag is at `point`: the landing follows it.
    void followOwnDrag(QPointF point);
    QString dropText(const QMimeData* mime) const;
    void showOccupied();
    // A resize let go while held back short of where the pointer asked: says
    // what stopped it (an event, the next block, the day's end).
    void showResizeStop(const DaySpan& span);
    // The picture is gathered again at the polish before the next frame.
    void repaint() {
        polish();
        QQuickPaintedItem::update();
    }
    void updateCursor(QPointF point);
    double autoscrollSpeed() const;
    void stopAutoscroll();

    QPointer<PageViews> m_views;
    Instant m_day;
    QList<DayBlock> m_blocks;
    QList<DayEvent> m_events;
    std::optional<QUuid> m_hoveredEdge;
    bool m_resizeStopped = false;
    std::int64_t m_resizeWant = 0;  // the end the pointer asked for, snapped
    std::optional<DayBlock> m_resizeUndo;
    std::optional<QUuid> m_hovered;
    std::optional<QUuid> m_selected;
    QPointF m_anchor;
    std::optional<Interaction> m_interaction;
    std::optional<DayBlock> m_preview;
    std::optional<DaySpan> m_landing;
    std::optional<DayBlock> m_dragBlock;
    double m_dragOffset = 0;
    QPointer<QQuickItem> m_editor;
    QPointer<DayTaskDraft> m_draft;
    bool m_drawPlaceholder = false;
    int m_keyboardMinute = 480;
    bool m_keyboardCursor = false;
    bool m_tabFocused = false;
    void setTabFocused(bool on);
    bool m_editingTask = false;
    std::optional<DayBlock> m_editingBlock;
    std::optional<DayBlock> m_removed;
    QHash<QUuid, QQuickItem*> m_checkboxes;
    QList<MenuItem> m_menu;
    bool m_dark = false;
    QPointer<QQmlComponent> m_checkboxComponent;
    QUrl m_checkboxSource;
    QVariantMap m_checkboxProperties;
    QPointer<QQmlComponent> m_editorComponent;
    QUrl m_editorSource;
    // The components loaded from the files, by file.
    QHash<QUrl, QQmlComponent*> m_loaded;
    QPointer<QQuickItem> m_lip;
    QPointer<QQuickItem> m_dragProxy;
    QPointer<QQuickItem> m_scroller;
    QTimer m_autoscroll;
    QPointF m_pointerScene;
    // What paint draws: written at polish, copied out by paint.
    PaintedValue<DayGridPicture> m_painted;
};

}  // namespace qiro
