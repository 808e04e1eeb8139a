#include "QiroDesign/Marks/RobotGlyph.h"

#include "QiroDesign/Marks/MarkPictures.h"

#include "QiroDesign/Marks/CheckShape.h"
#include "QiroDesign/Marks/TaskBoxGeometry.h"
#include "QiroDesign/Tokens.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace qiro {

namespace {

constexpr std::array<const char*, 12> kFaceNames{"rest", "press",  "rise",  "open", "awake",   "working",
                                                  "blink", "happy", "look", "done", "checked", "waiting"};

enum class Eyes { none, capsule, line, curve, check };

struct FaceRow {
    qreal antenna;  // lift without a wake pose
    Eyes eyes;
    qreal lid;
};

// In the order of RobotFace.
constexpr std::array<FaceRow, 12> kFaces{{
    {0, Eyes::none, 0},        // rest
    {0, Eyes::none, 0},        // press
    {0, Eyes::none, 0},        // rise
    {1, Eyes::capsule, 1},     // open
    {1, Eyes::capsule, 1},     // awake
    {1, Eyes::capsule, 1},     // working
    {1, Eyes::line, 0},        // blink
    {1, Eyes::curve, 0},       // happy
    {1, Eyes::capsule, 1},     // look (raised)
    {0, Eyes::curve, 0},       // done
    {0, Eyes::check, 0},       // checked
    {1, Eyes::capsule, 2.0 / 3},  // waiting
}};

QPen pen(const QColor& color, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen p(color, width, Qt::SolidLine, cap, join);
    p.setMiterLimit(10);
    return p;
}

QPainterPath eyeLines(const QRectF& head, bool resting) {
    QPainterPath path;
    for (const qreal x : {4.2, 10.2}) {
        if (resting) {
            path.moveTo(taskbox::headPoint(head, x, 8.1));
            path.quadTo(taskbox::headPoint(head, x + 1.3, 10.3), taskbox::headPoint(head, x + 2.6, 8.1));
        } else {
            path.moveTo(taskbox::headPoint(head, x, 8));
            path.lineTo(taskbox::headPoint(head, x + 2.6, 8));
        }
    }
    return path;
}

}  // namespace

QString rawValue(RobotFace face) {
    return QString::fromLatin1(kFaceNames[size_t(face)]);
}

std::optional<RobotFace> robotFaceFromRaw(const QString& raw) {
    for (size_t i = 0; i < kFaceNames.size(); ++i) {
        if (raw == QLatin1String(kFaceNames[i]))
            return RobotFace(i);
    }
    return std::nullopt;
}

QPainterPath robotCapsuleEyes(const QRectF& head, RobotFace face, qreal lid) {
    QPainterPath path;
    const qreal unit = head.width() / 17;
    const qreal top = face == RobotFace::look ? 9 : 10.5;
    for (const qreal x : {8.5, 13.5}) {
        const qreal bottom = top + 3;
        const QPointF corner = taskbox::canvasPoint(head, x, bottom - lid * 3);
        const QRectF eye(corner, QSizeF(2 * unit, lid * 3 * unit));
        path.addPath(continuousRoundedRect(eye, std::min(eye.height() / 2, unit)));
    }
    return path;
}

QPainterPath robotAntenna(const QRectF& head, qreal progress, qreal lift, bool tips) {
    QPainterPath path;
    if (progress <= 0)
        return path;
    const qreal spread = 1.5 * progress + 1.1 * lift;
    const qreal tipY = -(2.7 * progress + 0.9 * lift);
    const QPointF left = taskbox::headPoint(head, 5.5 - spread, tipY);
    const QPointF right = taskbox::headPoint(head, 11.5 + spread, tipY);
    if (tips) {
        const qreal radius = (0.5 * progress + 0.4) * head.width() / 17;
        path.addEllipse(left, radius, radius);
        path.addEllipse(right, radius, radius);
    } else {
        path.moveTo(taskbox::headPoint(head, 5.5, 0));
        path.lineTo(left);
        path.moveTo(taskbox::headPoint(head, 11.5, 0));
        path.lineTo(right);
    }
    return path;
}

void paintRobotGlyph(QPainter& painter, QPointF centre, const RobotGlyphLook& look) {
    const bool dark = look.dark;
    const qreal size = look.size;
    const qreal u = taskbox::unit(size);
    const bool hasInk = look.ink.isValid() && look.ink.alpha() > 0;
    const QColor accent = Tokens::theme(Tokens::Theme::Accent, dark);
    const QColor eyeInk = Tokens::theme(Tokens::Theme::Ink, dark);
    const QColor contrastInk = Tokens::theme(Tokens::Theme::HighContrastInk, dark);
    const QColor priorityColour = look.boardCard ? Tokens::forCardPriority(look.priority, dark)
                                                 : Tokens::forPriority(look.priority, dark);

    QColor outline;
    if (look.increasedContrast)
        outline = contrastInk;
    else if (hasInk)
        outline = look.ink;
    else if (look.boardCard)
        outline = look.face == RobotFace::checked ? accent : priorityColour;
    else
        outline = priorityColour;
    const QColor feature = hasInk ? outline : accent;
    qreal lineWidth = look.increasedContrast ? 1.8 : 1.4;
    if (hasInk)
        lineWidth *= u;
    QColor fill;
    if (look.reduceTransparency || look.boardCard)
        fill = Tokens::theme(Tokens::Theme::SolidGround, dark);
    else if (hasInk)
        fill = Tokens::withAlpha(look.ink, 0.07 * look.ink.alphaF());
    else
        fill = Tokens::theme(Tokens::Theme::AccentWash, dark);

    const FaceRow& row = kFaces[size_t(look.face)];
    const qreal lift = look.wake ? look.wake->antenna : row.antenna;

    painter.save();
    // Drawn round the origin, where the cached outline sits.
    painter.translate(centre + QPointF(RobotFinishWiggle::offset(look.finishPhase, look.reduceMotion), 0));
    centre = QPointF(0, 0);

    const QRectF head = taskbox::boxRect(centre, size);
    const taskbox::BoxShape& box = taskbox::boxShape(size);
    const QPainterPath& shape = box.outline;
    painter.fillPath(shape, fill);

    // Outline.
    QPen outlinePen = pen(look.wake ? priorityColour : outline, lineWidth,
                          look.face == RobotFace::waiting ? Qt::RoundCap : Qt::FlatCap);
    if (look.face == RobotFace::waiting)
        outlinePen.setDashPattern({u / lineWidth, 2 * u / lineWidth});
    painter.save();
    if (look.wake && !look.increasedContrast)
        painter.setOpacity(1 - 0.55 * look.wake->dip);
    painter.strokePath(shape, outlinePen);
    painter.restore();

    // Sweep.
    if (look.wake) {
        const QPen sweepPen = pen(accent, look.increasedContrast ? 1.8 : 1.4, Qt::FlatCap);
        painter.save();
        if (look.wake->reduced) {
            painter.setOpacity(std::clamp(look.wake->blue, 0.0, 1.0));
            painter.strokePath(shape, sweepPen);
        } else {
            // A quarter turn counter-clockwise: the sweep starts at the top.
            painter.translate(centre);
            painter.rotate(-90);
            painter.translate(-centre);
            constexpr std::array<qreal, 4> kOpacity{0.3, 0.45, 0.7, 1.0};
            for (int i = 0; i < 4; ++i) {
                const qreal end = std::clamp(look.wake->sweep - 0.04 * i, 0.0, 1.0);
                if (end <= 0)
                    continue;
                painter.setOpacity(kOpacity[size_t(i)]);
                painter.strokePath(box.measured.trimmed(0, end), sweepPen);
            }
        }
        painter.restore();
    }

    // Antenna.
    if (lift > 0) {
        painter.save();
        painter.setOpacity(look.wake ? std::clamp(look.wake->antennaOpacity, 0.0, 1.0) : 1.0);
        painter.strokePath(robotAntenna(head, lift, 0, false), pen(feature, 1.3 * u, Qt::RoundCap));
        painter.fillPath(robotAntenna(head, lift, 0, true), feature);
        painter.restore();
    }

    // Face.
    const QPen linePen = pen(eyeInk, 1.1 * u, Qt::RoundCap);
    if (look.wake) {
        painter.save();
        painter.setOpacity(std::clamp(look.wake->eyeOpacity, 0.0, 1.0));
        painter.fillPath(robotCapsuleEyes(head, RobotFace::awake, std::max(look.wake->lid, 0.0)), eyeInk);
        painter.restore();
    } else {
        switch (row.eyes) {
        case Eyes::none:
            break;
        case Eyes::capsule:
            painter.fillPath(robotCapsuleEyes(head, look.face, row.lid), eyeInk);
            break;
        case Eyes::line:
            painter.strokePath(eyeLines(head, false), linePen);
            break;
        case Eyes::curve:
            painter.strokePath(eyeLines(head, true), linePen);
            break;
        case Eyes::check:
            painter.strokePath(checkShapePath(head), pen(accent, 1.8 * u, Qt::RoundCap, Qt::RoundJoin));
            break;
        }
    }

    // Attention dot on the top-right corner, ringed in the ground colour.
    if (look.attention) {
        const QPointF dot = centre + QPointF(size / 2, -size / 2);
        const QColor ground = look.dotGround.isValid() ? look.dotGround
                                                       : Tokens::theme(Tokens::Theme::DeepBackground, dark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(dot, 3.5 * u, 3.5 * u);
        painter.setBrush(accent);
        painter.drawEllipse(dot, 2.2 * u, 2.2 * u);
    }
    painter.restore();
}

void paintRobotGlyphMark(QPainter& painter, QPointF centre, const RobotGlyphLook& look) {
    if (look.wake || RobotFinishWiggle::offset(look.finishPhase, look.reduceMotion) != 0) {
        paintRobotGlyph(painter, centre, look);
        return;
    }
    const qint32 facts[] = {qint32(look.face), qint32(look.priority), look.attention, look.boardCard,
                            look.increasedContrast, look.reduceTransparency, look.dark};
    const QRgb colours[] = {look.ink.isValid() ? look.ink.rgba() : 0, look.ink.isValid(),
                            look.dotGround.isValid() ? look.dotGround.rgba() : 0, look.dotGround.isValid()};
    QByteArray key("robot");
    key.append(reinterpret_cast<const char*>(facts), sizeof(facts));
    key.append(reinterpret_cast<const char*>(colours), sizeof(colours));
    key.append(reinterpret_cast<const char*>(&look.size), sizeof(look.size));
    // The antenna balls reach 0.74 x size above the centre, plus the pen.
    MarkPictures::paint(painter, centre, look.size * 0.74 + 3.5, key,
                        [&look](QPainter& p, QPointF c) { paintRobotGlyph(p, c, look); });
}

RobotGlyph::RobotGlyph(QQuickItem* parent) : MarkItem(parent) {
    m_wiggle.setDuration(360);
    m_wiggle.setEasingCurve(QEasingCurve::Linear);
    connect(&m_wiggle, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_look.finishPhase = value.toDouble();
        repaint();
    });
}

void RobotGlyph::changed() {
    Q_EMIT lookChanged();
    repaint();
}

void RobotGlyph::componentComplete() {
    MarkItem::componentComplete();
    m_phaseTarget = m_look.finishPhase;
}

void RobotGlyph::setFace(Face face) {
    const RobotFace next = RobotFace(face);
    if (m_look.face == next)
        return;
    m_look.face = next;
    // A glyph first shown happy does not wiggle: only later changes count.
    if (isComponentComplete() && (next == RobotFace::happy || next == RobotFace::done) && !motionReduced()) {
        m_wiggle.stop();
        m_phaseTarget += 1;
        m_wiggle.setStartValue(m_look.finishPhase);
        m_wiggle.setEndValue(m_phaseTarget);
        m_wiggle.start();
    }
    changed();
}

void RobotGlyph::setPriority(int priority) {
    const Priority p = priorityFromRaw(priority).value_or(Priority::p4);
    if (m_look.priority == p)
        return;
    m_look.priority = p;
    changed();
}

void RobotGlyph::setSize(qreal size) {
    if (!(size >= 0) || m_look.size == size)
        return;
    m_look.size = size;
    relayoutCanvas();
    changed();
}

QVariant RobotGlyph::wake() const {
    return m_look.wake ? QVariant::fromValue(*m_look.wake) : QVariant();
}

void RobotGlyph::setWake(const QVariant& wake) {
    std::optional<RobotWakePose> pose;
    if (wake.metaType() == QMetaType::fromType<RobotWakePose>())
        pose = wake.value<RobotWakePose>();
    if (m_look.wake == pose)
        return;
    m_look.wake = pose;
    changed();
}

void RobotGlyph::setInk(const QColor& ink) {
    if (m_look.ink == ink)
        return;
    m_look.ink = ink;
    changed();
}

void RobotGlyph::setAttention(bool on) {
    if (m_look.attention == on)
        return;
    m_look.attention = on;
    changed();
}

void RobotGlyph::setBoardCard(bool on) {
    if (m_look.boardCard == on)
        return;
    m_look.boardCard = on;
    changed();
}

void RobotGlyph::setDotGround(const QColor& color) {
    if (m_look.dotGround == color)
        return;
    m_look.dotGround = color;
    changed();
}

void RobotGlyph::setForceReduceMotion(bool on) {
    if (m_forceReduceMotion == on)
        return;
    m_forceReduceMotion = on;
    changed();
}

qreal RobotGlyph::overhang() const {
    // Antenna balls (up to 3.9 units above the head), the attention dot and the wiggle.
    return taskbox::overhangFor(m_look.size, 0.74, 3.5);
}

MarkItem::MarkPainting RobotGlyph::painting() const {
    RobotGlyphLook look = m_look;
    look.dark = dark();
    look.increasedContrast = increasedContrast();
    look.reduceTransparency = reduceTransparency();
    look.reduceMotion = motionReduced();
    return [look](QPainter& painter, QPointF centre) { paintRobotGlyphMark(painter, centre, look); };
}

}  // namespace qiro
