#pragma once
// The style of the undo toast: its colours, drawn from the base palette of
// the design tokens and following their appearance, and its metrics. QML
// reads it through the singleton `ToastStyle` of the module "QiroDesign";
// the toast's view carries no colour or size of its own.
//
// Main thread only. The engine creates one per engine and owns it.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class Tokens;

class ToastStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Colours.
    Q_PROPERTY(QColor fill READ fill NOTIFY appearanceChanged)          // the card (raised surface)
    Q_PROPERTY(QColor border READ border NOTIFY appearanceChanged)      // the card's hairline
    Q_PROPERTY(QColor text READ text NOTIFY appearanceChanged)          // what the change did
    Q_PROPERTY(QColor action READ action NOTIFY appearanceChanged)      // the Undo button
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)                      // black at 0.18, both appearances

    // Metrics, in device-independent pixels.
    Q_PROPERTY(qreal fontSize READ fontSize CONSTANT)        // times the text scale
    Q_PROPERTY(qreal paddingH READ paddingH CONSTANT)        // inside the card, left and right
    Q_PROPERTY(qreal paddingV READ paddingV CONSTANT)        // inside the card, top and bottom
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)          // between the text and the button
    Q_PROPERTY(qreal radius READ radius CONSTANT)            // card corners
    Q_PROPERTY(qreal borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(qreal maxWidth READ maxWidth CONSTANT)        // widest card
    Q_PROPERTY(qreal sideInset READ sideInset CONSTANT)      // kept free left and right of the card
    Q_PROPERTY(qreal bottomInset READ bottomInset CONSTANT)  // below the card, above any sheet clearance
    Q_PROPERTY(qreal shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(qreal shadowOffsetY READ shadowOffsetY CONSTANT)
    Q_PROPERTY(int motionDuration READ motionDuration CONSTANT)  // enter and leave, milliseconds

public:
    // Follows `tokens`' appearance; light colours without it. No default
    // constructor: QML would take it over `create` and lose the tokens.
    explicit ToastStyle(Tokens* tokens, QObject* parent = nullptr);
    static ToastStyle* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QColor fill() const;
    QColor border() const;
    QColor text() const;
    QColor action() const;
    static QColor shadow() { return QColor(0, 0, 0, 46); }  // 0.18 of 255

    static constexpr qreal fontSize() { return 12; }
    static constexpr qreal paddingH() { return 14; }
    static constexpr qreal paddingV() { return 9; }
    static constexpr qreal spacing() { return 12; }
    static constexpr qreal radius() { return 10; }
    static constexpr qreal borderWidth() { return 1; }
    static constexpr qreal maxWidth() { return 520; }
    static constexpr qreal sideInset() { return 24; }
    static constexpr qreal bottomInset() { return 76; }
    static constexpr qreal shadowRadius() { return 10; }
    static constexpr qreal shadowOffsetY() { return 3; }
    static constexpr int motionDuration() { return 180; }

Q_SIGNALS:
    void appearanceChanged();

private:
    bool dark() const;

    QPointer<Tokens> m_tokens;
};

}  // namespace qiro
