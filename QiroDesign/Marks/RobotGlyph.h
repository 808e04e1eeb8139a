#pragma once
// The assistant's glyph: the completion box as a "head" with two antenna
// stalks and two eyes. Its face says what the assistant is doing with a
// task; a wake pose animates the hand-off, and the finish wiggle plays when
// the face turns happy or done (never with reduced motion).
//
// `paintRobotGlyph` is the pure drawing; `RobotGlyph` the item. The glyph
// takes no clicks and is hidden from accessibility; it always takes 24 x 24
// in layout and draws past that box when larger.

#include "QiroCore/Model/Priority.h"
#include "QiroDesign/Marks/MarkItem.h"
#include "QiroDesign/Marks/RobotWakePose.h"

#include <QColor>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

enum class RobotFace { rest, press, rise, open, awake, working, blink, happy, look, done, checked, waiting };

// "rest" ... "waiting"; exactly the case names.
QString rawValue(RobotFace face);
std::optional<RobotFace> robotFaceFromRaw(const QString& raw);

struct RobotGlyphLook {
    RobotFace face = RobotFace::rest;
    Priority priority = Priority::p4;
    qreal size = 17;
    std::optional<RobotWakePose> wake;
    QColor ink;  // invalid: the priority colours
    bool attention = false;
    bool boardCard = false;
    QColor dotGround;  // invalid: the deep background
    double finishPhase = 0;
    bool reduceMotion = false;  // the system's setting or the caller's
    bool increasedContrast = false;
    bool reduceTransparency = false;
    bool dark = false;
};

void paintRobotGlyph(QPainter& painter, QPointF centre, const RobotGlyphLook& look);
// The same as the item paints it: a still look (no wake pose, no wiggle) is
// copied from MarkPictures after its first paint.
void paintRobotGlyphMark(QPainter& painter, QPointF centre, const RobotGlyphLook& look);

// The capsule eyes, for tests and the start page: two boxes 2 x 3 units,
// `lid` of their height open from the bottom edge.
QPainterPath robotCapsuleEyes(const QRectF& head, RobotFace face, qreal lid);
// The antenna stalks (or, with `tips`, the ball tips) at `progress`.
QPainterPath robotAntenna(const QRectF& head, qreal progress, qreal lift, bool tips);

class RobotGlyph : public MarkItem {
    Q_OBJECT
    QML_ELEMENT

public:
    // In the order of RobotFace.
    enum Face { Rest, Press, Rise, Open, Awake, Working, Blink, Happy, Look, Done, Checked, Waiting };
    Q_ENUM(Face)

private:
    Q_PROPERTY(Face face READ face WRITE setFace NOTIFY lookChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY lookChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY lookChanged)
    // A robotWakePose while a wake or sleep animation runs; null otherwise.
    Q_PROPERTY(QVariant wake READ wake WRITE setWake NOTIFY lookChanged)
    // A caller's colour for outline, antenna and fill; "transparent"/invalid for none.
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY lookChanged)
    Q_PROPERTY(bool attention READ attention WRITE setAttention NOTIFY lookChanged)
    Q_PROPERTY(bool boardCard READ boardCard WRITE setBoardCard NOTIFY lookChanged)
    Q_PROPERTY(QColor dotGround READ dotGround WRITE setDotGround NOTIFY lookChanged)
    Q_PROPERTY(bool forceReduceMotion READ forceReduceMotion WRITE setForceReduceMotion NOTIFY lookChanged)
    // Counts finish wiggles; runs up by one over 0.36 s on each wiggle.
    Q_PROPERTY(double finishPhase READ finishPhase)

public:
    explicit RobotGlyph(QQuickItem* parent = nullptr);

    Face face() const { return Face(m_look.face); }
    void setFace(Face face);
    int priority() const { return rawValue(m_look.priority); }
    void setPriority(int priority);
    qreal size() const { return m_look.size; }
    void setSize(qreal size);
    QVariant wake() const;
    void setWake(const QVariant& wake);
    QColor ink() const { return m_look.ink; }
    void setInk(const QColor& ink);
    bool attention() const { return m_look.attention; }
    void setAttention(bool on);
    bool boardCard() const { return m_look.boardCard; }
    void setBoardCard(bool on);
    QColor dotGround() const { return m_look.dotGround; }
    void setDotGround(const QColor& color);
    bool forceReduceMotion() const { return m_forceReduceMotion; }
    void setForceReduceMotion(bool on);
    double finishPhase() const { return m_look.finishPhase; }

    MarkPainting painting() const override;

Q_SIGNALS:
    void lookChanged();

protected:
    qreal overhang() const override;
    void componentComplete() override;

private:
    void changed();
    bool motionReduced() const { return m_forceReduceMotion || reduceMotion(); }

    RobotGlyphLook m_look;
    bool m_forceReduceMotion = false;
    double m_phaseTarget = 0;
    QVariantAnimation m_wiggle;
};

}  // namespace qiro
