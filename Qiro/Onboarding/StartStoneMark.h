#pragma once
// One stone of the start page's cairn, drawn over the whole design square
// (256 x 256 points times the item's side / 256) at its own place in it: the
// body's outline in the stone line colour, 1.5 points wide at every scale, or
// the filled stone (body and belly).

#include "QiroDesign/Marks/MarkItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class StartStoneMark : public MarkItem {
    Q_OBJECT
    QML_ELEMENT
    // 0 base, 1 middle, 2 top.
    Q_PROPERTY(int stone READ stone WRITE setStone NOTIFY lookChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY lookChanged)

public:
    explicit StartStoneMark(QQuickItem* parent = nullptr);

    int stone() const { return m_stone; }
    void setStone(int stone);
    bool filled() const { return m_filled; }
    void setFilled(bool filled);

    MarkPainting painting() const override;

    // The top of the highest of the first `count` stones, in design points
    // (0 for none); the cairn's bottom is 244.
    Q_INVOKABLE static double topEdge(int count);

Q_SIGNALS:
    void lookChanged();

protected:
    qreal overhang() const override { return 2; }

private:
    int m_stone = 0;
    bool m_filled = false;
};

}  // namespace qiro
