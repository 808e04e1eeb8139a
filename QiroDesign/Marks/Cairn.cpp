#include "QiroDesign/Marks/Cairn.h"

#include "QiroDesign/Tokens.h"

#include <QPainter>
#include <QStringList>
#include <QTransform>

namespace qiro {

namespace {

// Bodies and bellies, in the order base, middle, top.
constexpr std::array<const char*, 3> kBodies{
    "M16.8 197.5C14.8 169.2 55.2 144.9 103.7 149C132 151 156.3 158.1 186.6 153C212.9 149 241.2 167.2 239.2 "
    "195.5C237.2 225.8 184.6 244 121.9 244C61.3 244 18.8 229.8 16.8 197.5Z",
    "M59.2 107.5C59.2 87.3 83.5 71.1 115.9 73.2C136.1 74.2 150.2 81.2 170.4 79.2C190.7 77.2 206.8 91.4 204.8 "
    "111.6C202.8 133.8 170.4 145.9 140.1 143.9C103.7 141.9 59.2 135.8 59.2 107.5Z",
    "M83.5 40.3C81.5 24.1 103.7 12 128 12C146.2 12 168.4 20.1 172.5 36.3C175.5 52.4 148.2 64.6 121.9 64.6C99.7 "
    "64.6 85.5 58.5 83.5 40.3Z",
};
constexpr std::array<const char*, 3> kBellies{
    "M16.8 197.5C18.8 229.8 61.3 244 121.9 244C145.8 244 168.1 241.4 186.8 236.4C126 229.8 41 215.7 16.8 197.5Z",
    "M59.2 107.5C59.2 135.8 103.7 141.9 140.1 143.9C147.7 144.4 155.4 144 162.8 142.8C121.9 135.8 73.4 123.7 "
    "59.2 107.5Z",
    "M83.5 40.3C85.5 58.5 99.7 64.6 121.9 64.6C129.8 64.6 137.7 63.6 144.9 61.7C121.9 58.5 95.6 54.5 83.5 40.3Z",
};

using Table = std::array<QPainterPath, 3>;

Table readTable(const std::array<const char*, 3>& data) {
    Table table;
    for (size_t i = 0; i < data.size(); ++i)
        table[i] = parseStonePath(QString::fromLatin1(data[i]));
    return table;
}

// Built on first use; C++ makes the first initialisation thread-safe.
const Table& bodies() {
    static const Table table = readTable(kBodies);
    return table;
}

const Table& bellies() {
    static const Table table = readTable(kBellies);
    return table;
}

QList<qreal> numbers(const QString& piece) {
    QList<qreal> out;
    for (const QString& word : piece.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qreal value = word.toDouble(&ok);
        if (ok)
            out << value;
    }
    return out;
}

}  // namespace

std::optional<Stone> stoneFromRaw(int raw) {
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return Stone(raw);
}

QPainterPath parseStonePath(const QString& data) {
    QPainterPath path;
    QString text = data;
    if (text.endsWith(u'Z'))
        text.chop(1);
    const QStringList pieces = text.split(u'C', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return path;
    const QList<qreal> start = numbers(pieces.first().mid(1));
    if (start.size() < 2)
        return path;
    path.moveTo(start[0], start[1]);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QList<qreal> n = numbers(pieces[i]);
        if (n.size() >= 6)
            path.cubicTo(n[0], n[1], n[2], n[3], n[4], n[5]);
    }
    path.closeSubpath();
    return path;
}

QRectF stoneBodyBounds(Stone stone) {
    return bodies()[size_t(stone)].boundingRect();
}

QPainterPath StoneShape::path(const QRectF& rect) const {
    const QPainterPath& outline = (part == Part::body ? bodies() : bellies())[size_t(stone)];
    const qreal factor = std::min(rect.width(), rect.height()) / 256;
    QTransform transform;
    transform.translate(rect.left(), rect.top());
    transform.scale(factor, factor);
    return transform.map(outline);
}

void paintCairn(QPainter& painter, const QRectF& rect) {
    const QColor body = Tokens::theme(Tokens::Theme::StoneBody, false);
    const QColor belly = Tokens::theme(Tokens::Theme::StoneBelly, false);
    for (const Stone stone : kAllStones) {
        painter.fillPath(StoneShape{stone, StoneShape::Part::body}.path(rect), body);
        painter.fillPath(StoneShape{stone, StoneShape::Part::belly}.path(rect), belly);
    }
}

CairnMark::CairnMark(QQuickItem* parent) : MarkItem(parent) {}

MarkItem::MarkPainting CairnMark::painting() const {
    const qreal side = std::min(width(), height());
    return [side](QPainter& painter, QPointF centre) {
        paintCairn(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    };
}

}  // namespace qiro
