#pragma once
// Serves the kit's shadow images at the addresses ShadowSlice builds
// ("image://kivshadow/<c|r>/<corner>/<radius>/<samples>/<w>x<h>/<rrggbb>").
// Each image is the blurred rectangle with `radius` pixels of room on every
// side, drawn in logical pixels: a blur scaled up on a dense screen stays as
// soft as it was.
//
// Thread safety: stateless, so the engine may call it from its loader threads.
// A malformed address gives a 1 x 1 transparent image and a warning.

#include "QiroDesign/ShadowSlice.h"

#include <QImage>
#include <QQuickImageProvider>

namespace qiro {

// The blurred rectangle of `shape` (0 on an axis: stretchLength()), in the
// look's colour at full strength, premultiplied.
QImage shadowImage(const ShadowLook& look, QSize shape);

class ShadowImageProvider : public QQuickImageProvider {
public:
    // The host name under which the provider must be added to the engine.
    static constexpr const char* providerId = "kivshadow";

    ShadowImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace qiro
