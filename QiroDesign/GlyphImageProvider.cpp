#include "QiroDesign/GlyphImageProvider.h"

#include <QColor>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

namespace qiro {

namespace {

Q_LOGGING_CATEGORY(lcDesign, "com.fernwick.qiro.design")

// Where the module's resources put the glyph files (see CMakeLists.txt).
const QString kGlyphFolder = QStringLiteral(":/qt/qml/QiroDesign/Glyphs/");

// The drawing size of a glyph when the view asks for none: the SVG files draw
// on a 24-unit grid and show its middle 20 units.
constexpr int kNaturalSize = 20;

QString glyphPath(const QString& name) {
    return kGlyphFolder + name + QStringLiteral(".svg");
}

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

GlyphImageProvider::GlyphImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

bool GlyphImageProvider::hasGlyph(const QString& name) {
    // Names come from view code, never from the user, but keep them inside the folder.
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    return QFile::exists(glyphPath(name));
}

QImage GlyphImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QSize target(requestedSize.width() > 0 ? requestedSize.width() : kNaturalSize,
                       requestedSize.height() > 0 ? requestedSize.height() : kNaturalSize);
    if (size)
        *size = target;

    const qsizetype slash = id.lastIndexOf(u'/');
    const QString name = id.left(slash);
    const QColor color = QColor::fromString(QStringLiteral("#") + id.mid(slash + 1));
    if (slash <= 0 || !color.isValid() || !hasGlyph(name)) {
        qCWarning(lcDesign) << "No glyph for" << id;
        return blank(target);
    }

    QFile file(glyphPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDesign) << "Couldn't read glyph" << name << file.errorString();
        return blank(target);
    }
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());

    // Drawn with the SVG renderer itself, as Qt's SVG image reader would draw
    // it: the reader would first look through every image format plugin.
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        qCWarning(lcDesign) << "Couldn't draw glyph" << name;
        return blank(target);
    }
    QImage image = blank(target);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    }
    if (color.alpha() == 255)
        return image;

    // SVG strokes take the colour without its alpha; apply the alpha to the whole glyph.
    QImage faded = blank(target);
    QPainter painter(&faded);
    painter.setOpacity(color.alphaF());
    painter.drawImage(0, 0, image);
    return faded;
}

}  // namespace qiro
