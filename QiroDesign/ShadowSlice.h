#pragma once
// The kit's soft shadow as a nine-slice image: the blurred rectangle is drawn
// once per look (ShadowImageProvider) with its sides just long enough to be
// cut in nine, and KivShadow stretches that image's middle under a rectangle
// of any size. No shader effect and no graphics module is involved, so the
// shadow draws the same under every scene graph.
//
// The blur is the Gaussian of the graphical-effects drop shadow the kit used
// before, for the same `radius` and `samples`: a deviation of
// (radius + 1) / 3.3333 taps over floor(samples / 2) taps each side, the taps
// spread so that the outermost lies `radius` pixels out.
//
// QML reads the geometry through the singleton `ShadowSlice` of the module
// "QiroDesign". Pure; any thread.

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

// One shadow's look; its image depends on nothing else.
struct ShadowLook {
    bool continuous = true;  // the design's continuous corner, else a circular one
    qreal corner = 0;        // the rectangle's corner radius
    int radius = 10;         // how far the blur reaches beyond the edge
    int samples = 21;
    QColor color = Qt::black;  // drawn at full strength; the item's opacity is the colour's alpha

    // The shortest side that can still be cut in nine: its middle pixel lies
    // beyond the corner's curve and the blur's reach from both ends.
    int stretchLength() const;
    // The nine-slice border on a stretched axis, from the image's edge.
    int border() const;
};

// The image address for `look` under a rectangle of `size` and its parsing.
// On an axis at least stretchLength() long the address says 0 (stretched),
// otherwise the axis's whole pixels.
QString shadowAddress(const ShadowLook& look, QSizeF size);
struct ShadowRequest {
    ShadowLook look;
    QSize shape;  // 0 on a stretched axis
};
std::optional<ShadowRequest> parseShadowAddress(const QString& id);

class ShadowSlice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "image://kivshadow/..." for a shadow of that look under a rectangle of
    // width x height.
    Q_INVOKABLE QString source(bool continuous, qreal corner, int radius, int samples, const QColor& color,
                               qreal width, qreal height) const;
    // The nine-slice border on an axis of that length: 0 when the image is
    // drawn at the axis's own length.
    Q_INVOKABLE int border(bool continuous, qreal corner, int radius, int samples, qreal length) const;
};

}  // namespace qiro
