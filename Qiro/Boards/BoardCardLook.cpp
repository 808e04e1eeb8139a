#include "Qiro/Boards/BoardCardLook.h"

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlEngine>

namespace qiro {
namespace {

BoardCardLook::State stateNamed(const QString& name) {
    using State = BoardCardLook::State;
    if (name == QLatin1String("working"))
        return State::working;
    if (name == QLatin1String("needsYou"))
        return State::needsYou;
    if (name == QLatin1String("waiting"))
        return State::waiting;
    if (name == QLatin1String("done"))
        return State::done;
    return State::yours;
}

// As a script's Qt.rgba over the channels of both, so an ease shows what it always showed.
QColor blend(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

const QColor kClear = QColor::fromRgbF(0, 0, 0, 0);

}  // namespace

BoardCardLook::BoardCardLook(QQuickItem* parent) : QQuickItem(parent) {}

Tokens* BoardCardLook::tokens() const {
    if (!m_tokens) {
        if (QQmlEngine* engine = qmlEngine(this))
            m_tokens = qiro::tokens(*engine);
    }
    return m_tokens;
}

void BoardCardLook::componentComplete() {
    QQuickItem::componentComplete();
    m_made = true;
    if (Tokens* t = tokens()) {
        connect(t, &Tokens::appearanceChanged, this, &BoardCardLook::lookChanged);
        connect(t, &Tokens::reduceMotionChanged, this, &BoardCardLook::animatesChanged);
    }
}

BoardCardLook::Layers BoardCardLook::layersOf(State state) const {
    Layers layers;
    layers.halo = state == State::needsYou ? 1 : 0;
    layers.dash = state == State::waiting ? 1 : 0;
    const Tokens* t = tokens();
    if (!t) {
        layers.fill = layers.border = layers.shadow = layers.titleInk = layers.noteInk = kClear;
        return layers;
    }
    switch (state) {
    case State::working:
        layers.fill = t->cardWorkingFill();
        layers.border = t->cardWorkingBorder();
        break;
    case State::needsYou:
        layers.fill = t->cardNeedsYouFill();
        layers.border = t->accent();
        break;
    case State::waiting:
        layers.fill = kClear;
        layers.border = t->cardWaitingBorder();
        break;
    case State::done:
        layers.fill = kClear;
        layers.border = kClear;
        break;
    case State::yours:
        layers.fill = t->cardYoursFill();
        layers.border = t->cardYoursBorder();
        break;
    }
    layers.shadow = state != State::yours ? kClear
                    : t->dark()           ? Tokens::withAlpha(QColor(Qt::black), 64.0 / 255)
                                          : Tokens::withAlpha(t->ink(), 20.0 / 255);
    layers.titleInk = state == State::done ? t->secondaryInk() : t->ink();
    layers.noteInk = state == State::needsYou ? t->accent() : t->secondaryInk();
    return layers;
}

BoardCardLook::Layers BoardCardLook::shown() const {
    Layers to = layersOf(m_state);
    const qreal t = m_mix;
    if (!m_from || t >= 1)
        return to;
    const Layers& from = *m_from;
    to.fill = blend(from.fill, to.fill, t);
    to.border = blend(from.border, to.border, t);
    to.shadow = blend(from.shadow, to.shadow, t);
    to.titleInk = blend(from.titleInk, to.titleInk, t);
    to.noteInk = blend(from.noteInk, to.noteInk, t);
    to.halo = from.halo + (to.halo - from.halo) * t;
    to.dash = from.dash + (to.dash - from.dash) * t;
    return to;
}

void BoardCardLook::setCardState(const QString& name) {
    if (m_cardStateText == name)
        return;
    m_cardStateText = name;
    const State next = stateNamed(name);
    if (!m_made) {
        m_state = next;
        Q_EMIT cardStateChanged();
        Q_EMIT lookChanged();
        return;
    }
    m_from = shown();
    m_state = next;
    const bool ease = animates();
    m_mix = ease ? 0 : 1;
    Q_EMIT mixChanged();
    Q_EMIT cardStateChanged();
    Q_EMIT lookChanged();
    if (ease)
        Q_EMIT easeAsked();
}

void BoardCardLook::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    Q_EMIT selectedChanged();
}

void BoardCardLook::setTargeted(bool targeted) {
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    Q_EMIT targetedChanged();
}

void BoardCardLook::setSnapshot(bool snapshot) {
    if (m_snapshot == snapshot)
        return;
    m_snapshot = snapshot;
    Q_EMIT animatesChanged();
}

bool BoardCardLook::animates() const {
    const Tokens* t = tokens();
    return !(t && t->reduceMotion()) && !m_snapshot;
}

void BoardCardLook::setMix(qreal mix) {
    if (m_mix == mix)
        return;
    m_mix = mix;
    Q_EMIT mixChanged();
    Q_EMIT lookChanged();
}

}  // namespace qiro
