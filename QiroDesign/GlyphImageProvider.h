#pragma once
// Serves the design's line glyphs to QML as "image://glyph/<symbol>/<colour>",
// where <symbol> is the name the design uses for the image ("tray",
// "magnifyingglass") and <colour> is a colour's hex digits without the '#'
// (rrggbb or aarrggbb, as QML prints a colour). The Glyph component builds
// these addresses; views never spell them out.
//
// Each glyph is an SVG file in the module's resources whose strokes and fills
// say "currentColor"; the provider puts the requested colour there before
// rendering, so one file serves every colour and appearance.
//
// Thread safety: stateless, so the engine may call it from its loader threads.
// A name without a file, or a malformed address, gives a transparent image of
// the requested size and a warning; it never throws.

#include <QQuickImageProvider>

namespace qiro {

class GlyphImageProvider : public QQuickImageProvider {
public:
    // The host name under which the provider must be added to the engine.
    static constexpr const char* providerId = "glyph";

    GlyphImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // True when the icon set has a glyph of that name.
    static bool hasGlyph(const QString& name);
};

}  // namespace qiro
