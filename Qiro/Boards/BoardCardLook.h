#pragma once
// The colours and weights of a board card's chrome (BoardCardSurface.qml is
// one of these): the fill, border and shadow of its state, the inks of its
// title and hand-off note, and how much of the needs-you halo and the
// waiting dashes shows. A change of state eases every value from what it
// showed at that moment (`from`, even mid-way through an earlier ease) to the
// new state's, as `mix` goes 0 -> 1; the host runs that ease when
// `easeAsked` comes. At rest the values are the state's own, so a flip of
// the appearance changes them at once; a card made in its state shows it at
// once.
//
// In C++ because a board makes a card chrome per card at once, and these
// values worked out in script were most of a chrome's cost. The tokens are
// the engine's; main thread only.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Tokens;

class BoardCardLook : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    // "yours", "working", "needsYou", "waiting" or "done"; anything else reads as "yours".
    Q_PROPERTY(QString cardState READ cardState WRITE setCardState NOTIFY cardStateChanged FINAL)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged FINAL)
    Q_PROPERTY(bool targeted READ targeted WRITE setTargeted NOTIFY targetedChanged FINAL)
    // A still picture: a change of state shows at once.
    Q_PROPERTY(bool snapshot READ snapshot WRITE setSnapshot NOTIFY animatesChanged FINAL)
    Q_PROPERTY(bool animates READ animates NOTIFY animatesChanged FINAL)
    // How far the ease has come (1 at rest); the host's animation writes it.
    Q_PROPERTY(qreal mix READ mix WRITE setMix NOTIFY mixChanged FINAL)

    Q_PROPERTY(QColor fill READ fill NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor border READ border NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor titleInk READ titleInk NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor noteInk READ noteInk NOTIFY lookChanged FINAL)
    Q_PROPERTY(qreal haloOpacity READ haloOpacity NOTIFY lookChanged FINAL)
    Q_PROPERTY(qreal dashOpacity READ dashOpacity NOTIFY lookChanged FINAL)

public:
    enum class State { yours, working, needsYou, waiting, done };

    explicit BoardCardLook(QQuickItem* parent = nullptr);

    QString cardState() const { return m_cardStateText; }
    void setCardState(const QString& state);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool targeted() const { return m_targeted; }
    void setTargeted(bool targeted);
    bool snapshot() const { return m_snapshot; }
    void setSnapshot(bool snapshot);
    bool animates() const;
    qreal mix() const { return m_mix; }
    void setMix(qreal mix);

    QColor fill() const { return shown().fill; }
    QColor border() const { return shown().border; }
    QColor shadow() const { return shown().shadow; }
    QColor titleInk() const { return shown().titleInk; }
    QColor noteInk() const { return shown().noteInk; }
    qreal haloOpacity() const { return shown().halo; }
    qreal dashOpacity() const { return shown().dash; }

Q_SIGNALS:
    void cardStateChanged();
    void selectedChanged();
    void targetedChanged();
    void animatesChanged();
    void mixChanged();
    void lookChanged();
    // The state changed while the card eases: the host runs `mix` 0 -> 1.
    void easeAsked();

protected:
    void componentComplete() override;

private:
    // Every eased value of one moment.
    struct Layers {
        QColor fill;
        QColor border;
        QColor shadow;
        QColor titleInk;
        QColor noteInk;
        qreal halo = 0;
        qreal dash = 0;
    };
    // A state's own values in the current appearance.
    Layers layersOf(State state) const;
    // What shows now: the state's values, eased from `m_from` by `m_mix`.
    Layers shown() const;
    Tokens* tokens() const;

    State m_state = State::yours;
    QString m_cardStateText = QStringLiteral("yours");
    std::optional<Layers> m_from;
    qreal m_mix = 1;
    bool m_selected = false;
    bool m_targeted = false;
    bool m_snapshot = false;
    bool m_made = false;
    mutable QPointer<Tokens> m_tokens;
};

}  // namespace qiro
