#pragma once
// Base of the design's painted marks (completion box, robot glyph, resting
// box, cairn, provider logo). A mark takes a fixed box in layout (24 x 24
// unless the mark says otherwise) and paints through a child canvas that
// reaches `overhang()` past that box on every side, so a mark drawn larger
// than its box (a 30-point completion box, the robot's antenna, a focus
// ring) is not cut off while layout and hit areas keep the box.
//
// Marks read the appearance and the accessibility inputs from the engine's
// `Tokens` and repaint when they change; outside an engine they paint the
// light appearance with every input off.
//
// Main thread only, like every item. The canvas's paint may run on the scene
// graph's render thread: it runs the MarkPainting gathered at the mark's last
// polish, which holds plain values only, and reads nothing of the mark.

#include "QiroDesign/Tokens.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QPainter;

namespace qiro {

class MarkCanvas;

class MarkItem : public QQuickItem {
    Q_OBJECT
    // Known to QML as an item, so the QML compiler compiles bindings on a mark's item properties.
    QML_ANONYMOUS

public:
    explicit MarkItem(QQuickItem* parent = nullptr);
    ~MarkItem() override;

    // A mark's drawing centred on `centre`, holding copies of everything it
    // reads, so any thread may run it.
    using MarkPainting = std::function<void(QPainter& painter, QPointF centre)>;
    // What the canvas paints now (main thread): the look and the tokens' inputs.
    virtual MarkPainting painting() const = 0;
    // Runs painting() at once (main thread: tests and stills).
    void paintMark(QPainter& painter, QPointF centre) const { painting()(painter, centre); }

    // The inputs marks read from the engine's tokens.
    bool dark() const { return m_tokens && m_tokens->dark(); }
    bool increasedContrast() const { return m_tokens && m_tokens->increasedContrast(); }
    bool reduceTransparency() const { return m_tokens && m_tokens->reduceTransparency(); }
    bool reduceMotion() const { return m_tokens && m_tokens->reduceMotion(); }

    // The child that paints (for tests that grab or count paints).
    QQuickItem* canvas() const;

protected:
    // How far the drawing may reach past the layout box on each side.
    virtual qreal overhang() const { return 0; }
    // Call after any change that alters the drawing: the painting is
    // gathered again at the next polish.
    void repaint();
    // Call after a change that alters `overhang()`.
    void relayoutCanvas();

    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    MarkCanvas* m_canvas = nullptr;
    QPointer<Tokens> m_tokens;
};

}  // namespace qiro
