#pragma once
// The roadmap's timeline: a painted item the size of the viewport inside a
// Flickable whose content size is the timeline's frame. It follows the
// Flickable's contentX/Y, paints only the visible slice (a document-sized
// item would need a texture 190 + 12 x days points wide), keeps the gutter
// and the date header pinned, and edits bars with the mouse and keys.
//
// Every committed bar change is one Undo step "Change dates" around
// Store::setSpan; the inline "Moved from Mar 5  Undo" line shows while that
// step is the newest on the undo stack and calls the application's Undo.
// Main thread only, but for `paint`, which the scene graph may call on its
// render thread: it draws the TimelinePicture gathered at the last polish
// and reads nothing else. Every change that alters the drawing asks for a
// polish (repaint).

#include "QiroDesign/Marks/PaintedValue.h"
#include "Qiro/Roadmap/TimelineGeometry.h"
#include "Qiro/Roadmap/TimelinePicture.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class PageViews;

class SimpleTimelineGrid : public QQuickPaintedItem {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY projectIDChanged)
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QSizeF frameSize READ frameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(bool showsUndo READ showsUndo NOTIFY traceChanged)
    Q_PROPERTY(int bandCount READ bandCount NOTIFY frameSizeChanged)
    // The whole title of the bar under the pointer while its drawn title is
    // cut short (empty otherwise), and where that bar and its title lie in
    // the item's own coordinates: the view shows it in a tag.
    Q_PROPERTY(QString cutTitle READ cutTitle NOTIFY cutTitleChanged)
    Q_PROPERTY(QRectF cutTitleRect READ cutTitleRect NOTIFY cutTitleChanged)

public:
    explicit SimpleTimelineGrid(QQuickItem* parent = nullptr);
    ~SimpleTimelineGrid() override;

    PageViews* views() const;
    void setViews(PageViews* views);
    QString projectID() const;
    void setProjectID(const QString& id);
    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QSizeF frameSize() const { return m_frame; }
    bool dragging() const { return m_drag.has_value(); }
    bool showsUndo() const;
    int bandCount() const { return int(m_groups.size()); }
    QString cutTitle() const { return m_cutHovered ? m_cutHovered->title : QString(); }
    QRectF cutTitleRect() const { return m_cutHovered ? m_cutHovered->area : QRectF(); }

    // Reads the page's tasks and projects again and rebuilds the bands (the
    // host's update); the anchor is fixed by the first one. A new model or
    // project asks for one at the end of the turn.
    Q_INVOKABLE void reload();
    const QList<RoadmapGroup>& groups() const { return m_groups; }
    Instant anchor() const { return m_anchor; }
    // The last pass's bars and undated links, in content coordinates.
    const QList<TimelineBar>& bars() const { return m_pass.bars; }
    const QList<QPair<QUuid, QRectF>>& links() const { return m_links; }
    QRectF undoRect() const { return m_pass.undoRect; }
    // Content x of a day.
    double xForDay(const QDateTime& day) const;
    // A bar's rect in content coordinates (null when it has none).
    QRectF barRect(const QString& taskID) const;
    // What assistive technology reads of each bar on screen: its task's title
    // and days ("Write report, May 4 to May 8", "Write report, May 4"), and
    // where it is in the item's own coordinates (RoadmapAccessible).
    struct BarAccessible {
        QString name;
        QRectF rect;
        friend bool operator==(const BarAccessible&, const BarAccessible&) = default;
    };
    QList<BarAccessible> barAccessibles() const;
    QPointF scrollPosition() const;

    // What a paint of the slice at `visible` (content coordinates) shows,
    // from the store and the model; lays out the bars and links the mouse
    // finds (bars(), links()).
    TimelinePicture gather(const QRectF& visible);
    // Paints gather(visible) with the painter's origin at the slice's
    // top-left corner (main thread: tests and benchmarks).
    void paintSlice(QPainter* painter, const QRectF& visible);
    // Draws the picture of the last polish (any thread).
    void paint(QPainter* painter) override;

    // The mouse and keys, in content coordinates (the events' handlers call these).
    void press(QPointF p, int clickCount);
    void dragTo(QPointF p);
    void release();
    bool key(int key);

    // While a bar is dragged with the pointer within 48 points of the
    // timeline's left (the gutter's edge) or right edge, the view scrolls
    // every 16 ms, faster nearer the edge, and the proposal follows.
    // `pointer` is in the item's own coordinates.
    void dragPointerAt(QPointF pointer);
    bool autoscrolling() const { return m_autoscroll.isActive(); }
    // One step of the autoscroll (public so tests step it without waiting);
    // false, and the loop stops, when nothing scrolled.
    bool autoscrollPass();

Q_SIGNALS:
    void viewsChanged();
    void projectIDChanged();
    void flickableChanged();
    void darkChanged();
    void frameSizeChanged();
    void dragChanged();
    void traceChanged();
    void cutTitleChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private Q_SLOTS:
    // A new picture at the next polish, then a paint.
    void repaint();

private:
    // A bar whose drawn title is cut: its bar and title area (content
    // coordinates) and the title whole.
    struct CutTitle {
        QRectF area;
        QString title;
        friend bool operator==(const CutTitle&, const CutTitle&) = default;
    };
    struct Trace {
        QUuid taskID;
        QString message;
        quint64 step = 0;
    };

    void follow();
    // One reload at the end of the turn, however many changes ask for it.
    void reloadLater();
    void followViews(PageViews* old);
    void relayout();
    void setFrame(QSizeF frame);
    void revealIfNew();
    void scrollTo(QPointF position);
    QRectF visibleArea() const;
    QPointF contentPoint(QPointF local) const;
    std::optional<QUuid> undoTask() const;
    bool kivWork(const TaskItem& task) const;
    QString dayText(Instant day) const;
    double autoscrollSpeed() const;
    void stopAutoscroll();
    // The cut title under the hovering pointer, if any, after a pass or a move.
    void findCutHovered();

    QPointer<PageViews> m_views;
    QPointer<QQuickItem> m_flickable;
    std::optional<QUuid> m_projectID;
    bool m_dark = false;
    QList<RoadmapGroup> m_groups;
    QList<QList<std::optional<PlacedBar>>> m_placed;
    Instant m_anchor;
    bool m_anchored = false;
    QSizeF m_frame;
    TimelinePass m_pass;
    QList<QPair<QUuid, QRectF>> m_links;
    std::optional<TimelineDrag> m_drag;
    std::optional<Trace> m_trace;
    std::optional<QUuid> m_revealed;  // the last reveal request carried out
    bool m_scrolledOnce = false;
    bool m_reloadPosted = false;
    // A reload asked for while hidden (its page kept, another shown).
    bool m_reloadWaiting = false;
    bool m_repaintWaiting = false;
    QTimer m_autoscroll;
    QPointF m_pointer;  // the dragging pointer, in item coordinates
    std::optional<QPointF> m_hover;  // the hovering pointer, in item coordinates
    QList<CutTitle> m_cut;  // of the last pass
    std::optional<CutTitle> m_cutHovered;  // its area in item coordinates
    // What paint draws: written at polish, copied out by paint.
    PaintedValue<TimelinePicture> m_painted;
};

}  // namespace qiro
