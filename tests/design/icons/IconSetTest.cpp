// The icon set: every symbol name that QML in the repository asks for has a
// file, and every file draws something in the colour asked for.

#include "QiroDesign/GlyphImageProvider.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <gmock/gmock.h>

#include <string>

namespace qiro {
namespace {

// Symbol names written as string literals on the lines that name a glyph
// (`glyph:`, `trailingGlyph:`, `symbol:`, a Glyph's `name:`, a ListElement's `glyph:`).
QSet<QString> glyphNamesUsedIn(const QString& folder) {
    static const QRegularExpression key(QStringLiteral(R"(\b(glyph|trailingGlyph|symbol|name)\s*:\s*(.*)$)"));
    static const QRegularExpression literal(QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re"));
    QSet<QString> names;
    QDirIterator it(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool inGlyph = false;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.contains(QLatin1String("Glyph {")))
                inGlyph = true;
            const QRegularExpressionMatch m = key.match(line);
            if (m.hasMatch() && !line.contains(QLatin1String("Accessible")) &&
                (m.captured(1) != QLatin1String("name") || inGlyph)) {
                auto literals = literal.globalMatch(m.captured(2));
                while (literals.hasNext())
                    names.insert(literals.next().captured(1));
            }
            if (line.contains(u'}'))
                inGlyph = false;
        }
    }
    return names;
}

// Every glyph file of the set: its symbol name and its SVG text.
QList<QPair<QString, QByteArray>> glyphFiles() {
    QList<QPair<QString, QByteArray>> files;
    const QString folder = QStringLiteral(":/qt/qml/QiroDesign/Glyphs/");
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.svg")})) {
        QFile svg(folder + file);
        if (svg.open(QIODevice::ReadOnly))
            files.append({file.chopped(4), svg.readAll()});
    }
    return files;
}

TEST(IconSet, EveryNameUsedInQmlHasAFile) {
    QSet<QString> used;
    for (const char* folder : {"QiroDesign", "Qiro/qml", "tools/gallery"})
        used += glyphNamesUsedIn(QStringLiteral(QIRO_SOURCE_DIR "/") + QString::fromLatin1(folder));
    // The scan itself finds the names it should.
    for (const char* known : {"chevron.down", "chevron.right", "checkmark", "calendar", "tray", "ellipsis"})
        EXPECT_TRUE(used.contains(QString::fromLatin1(known))) << known;
    for (const QString& name : used)
        EXPECT_TRUE(GlyphImageProvider::hasGlyph(name)) << name.toStdString() << " has no file in QiroDesign/Glyphs";
}

TEST(IconSet, EveryFileDrawsInTheColourAskedFor) {
    GlyphImageProvider provider;
    const QList<QPair<QString, QByteArray>> files = glyphFiles();
    ASSERT_GE(files.size(), 40);
    for (const auto& [name, svg] : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(svg.contains("currentColor"));
        EXPECT_TRUE(svg.contains("viewBox=\"2 2 20 20\"")) << "the 24-unit grid";

        QSize size;
        const QImage image = provider.requestImage(name + QStringLiteral("/c24f61"), &size, QSize(48, 48));
        ASSERT_EQ(image.size(), QSize(48, 48));
        int inked = 0;
        bool onlyTheColour = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200) {
                    ++inked;
                    onlyTheColour &= std::abs(c.red() - 0xc2) < 8 && std::abs(c.green() - 0x4f) < 8 && std::abs(c.blue() - 0x61) < 8;
                }
            }
        EXPECT_GT(inked, 20);
        EXPECT_TRUE(onlyTheColour);
    }
    // Names from outside the set draw nothing.
    EXPECT_FALSE(GlyphImageProvider::hasGlyph(QStringLiteral("../Logos/openrouter-light")));
    EXPECT_FALSE(GlyphImageProvider::hasGlyph(QStringLiteral("no.such.symbol")));
}

// The provider draws with the SVG renderer directly; a glyph looks exactly as
// Qt's SVG image reader draws the same file, at every size the views ask for.
TEST(IconSet, EveryGlyphDrawsAsQtsSvgReaderDrawsIt) {
    GlyphImageProvider provider;
    const QList<QPair<QString, QByteArray>> files = glyphFiles();
    ASSERT_GE(files.size(), 40);
    for (const auto& [name, file] : files) {
        QByteArray svg = file;
        svg.replace("currentColor", "#2f6fd0");
        for (const int side : {12, 16, 20, 28, 48}) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(side));
            QBuffer buffer(&svg);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "svg");
            reader.setScaledSize(QSize(side, side));
            const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(expected.isNull()) << reader.errorString().toStdString();
            const QImage drawn = provider.requestImage(name + QStringLiteral("/2f6fd0"), nullptr, QSize(side, side))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(drawn, expected);
        }
    }
}

}  // namespace
}  // namespace qiro
