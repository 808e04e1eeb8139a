#pragma once
// The drawing of a task's completion box: a rounded square outlined in the
// priority colour on a faint blue ground, with the hand-off look (dashes, the
// working arc or the corner badge), the check (solid when done, a faint
// preview while hovered) and the keyboard focus ring 3.7 outside the box.
//
// `paintCompletionRing` is the pure drawing; `CompletionRingMark` is the item
// that paints it with the engine's tokens. The clickable control with its
// accessible words is CompletionRing.qml, which holds this item: whatever
// `size`, the mark keeps a 24 x 24 box and draws past it when larger.

#include "QiroCore/Model/Priority.h"
#include "QiroDesign/Marks/MarkItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

enum class CompletionAppearance { plain, queued, working, waiting, needsYou, stuck };

struct CompletionRingLook {
    Priority priority = Priority::p4;
    bool done = false;
    qreal size = 17;
    CompletionAppearance appearance = CompletionAppearance::plain;
    bool hovering = false;
    bool focused = false;
    bool increasedContrast = false;
    bool reduceTransparency = false;
    bool dark = false;
};

// Paints the box centred on `centre`. The painter should antialias.
void paintCompletionRing(QPainter& painter, QPointF centre, const CompletionRingLook& look);
// The same as the item paints it: every look is still, so after its first
// paint it is copied from MarkPictures.
void paintCompletionRingMark(QPainter& painter, QPointF centre, const CompletionRingLook& look);

class CompletionRingMark : public MarkItem {
    Q_OBJECT
    QML_ELEMENT

public:
    // In the order of CompletionAppearance.
    enum Appearance { Plain, Queued, Working, Waiting, NeedsYou, Stuck };
    Q_ENUM(Appearance)

private:
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY lookChanged)  // 1 to 4
    Q_PROPERTY(bool done READ done WRITE setDone NOTIFY lookChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY lookChanged)
    Q_PROPERTY(Appearance appearance READ appearance WRITE setAppearance NOTIFY lookChanged)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY lookChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY lookChanged)

public:
    explicit CompletionRingMark(QQuickItem* parent = nullptr);

    int priority() const { return rawValue(m_look.priority); }
    void setPriority(int priority);
    bool done() const { return m_look.done; }
    void setDone(bool done);
    qreal size() const { return m_look.size; }
    void setSize(qreal size);
    Appearance appearance() const { return Appearance(m_look.appearance); }
    void setAppearance(Appearance appearance);
    bool hovering() const { return m_look.hovering; }
    void setHovering(bool hovering);
    bool focused() const { return m_look.focused; }
    void setFocused(bool focused);

    MarkPainting painting() const override;

Q_SIGNALS:
    void lookChanged();

protected:
    qreal overhang() const override;

private:
    template <typename T>
    void change(T& field, T value);

    CompletionRingLook m_look;
};

}  // namespace qiro
