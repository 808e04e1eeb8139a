#pragma once
// A day grid 400 points wide over a model rig, with its store pinned to UTC
// and the clock at 06:13 (before the grid) unless a test moves it, and a
// canvas that records what the grid draws.

#include "app/support/ModelRig.h"

#include "Qiro/DayPlanner/DayGridCanvas.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"
#include "Qiro/PageViews/PageViews.h"

#include <gtest/gtest.h>
#include <QRectF>

namespace qiro::test {

struct Drawn {
    enum class Kind { fill, rounded, outline, line, hatch, ellipse, text } kind;
    QRectF rect;
    QLineF line;
    QString text;
    double size = 0;
    QColor color;
    int segments = 0;
    QList<QLineF> lines = {};  // only a hatch has lines
};

class RecordingCanvas final : public DayGridCanvas {
public:
    QList<Drawn> ops;
    void fillRect(const QRectF& r, const QColor& c) override { ops.append({Drawn::Kind::fill, r, {}, {}, 0, c}); }
    void fillRounded(const QRectF& r, const QColor& c) override { ops.append({Drawn::Kind::rounded, r, {}, {}, 0, c}); }
    void strokeOutline(const QRectF& r, const QColor& c, double w) override {
        ops.append({Drawn::Kind::outline, r, {}, {}, w, c});
    }
    void line(const QLineF& l, const QColor& c, double w) override { ops.append({Drawn::Kind::line, {}, l, {}, w, c}); }
    void hatch(const QRectF& clip, const QList<QLineF>& s, const QColor& c) override {
        ops.append({Drawn::Kind::hatch, clip, {}, {}, 0, c, int(s.size()), s});
    }
    void fillEllipse(const QRectF& r, const QColor& c) override { ops.append({Drawn::Kind::ellipse, r, {}, {}, 0, c}); }
    void text(const QRectF& r, const QString& t, double size, const QColor& c) override {
        ops.append({Drawn::Kind::text, r, {}, t, size, c});
    }
    QList<Drawn> of(Drawn::Kind kind) const {
        QList<Drawn> out;
        for (const Drawn& d : ops)
            if (d.kind == kind)
                out << d;
        return out;
    }
    std::optional<Drawn> textAt(const QString& t) const {
        for (const Drawn& d : ops)
            if (d.kind == Drawn::Kind::text && d.text == t)
                return d;
        return std::nullopt;
    }
};

class GridTest : public ::testing::Test {
protected:
    GridTest() {
        rig.store->setTimeZone(QStringLiteral("UTC"));
        today = rig.store->calendar().startOfDay(rig.store->now());
        grid.setSize(QSizeF(400, 736));
    }
    // Moves the store clock to `minute` of today.
    void at(int minute) {
        rig.clock = today.adding(minute * 60.0);
    }
    void show(QList<DayEvent> events = {}) {
        grid.update(rig.model->pageViews(), today, rig.store->dayBlocks(today), std::move(events));
    }
    DayBlock placeholder(int start, int end, const QString& label = QStringLiteral("Lunch")) {
        DayBlock block(QUuid::createUuid(), today, DaySpan{start, end}, DayBlock::Kind::ghost(label));
        EXPECT_TRUE(rig.store->placeBlock(block));
        return block;
    }
    DayBlock taskBlock(int start, int end, const QString& title = QStringLiteral("Write report")) {
        const QUuid task = rig.addTask(title);
        DayBlock block(QUuid::createUuid(), today, DaySpan{start, end}, DayBlock::Kind::task(task));
        EXPECT_TRUE(rig.store->placeBlock(block));
        return block;
    }
    RecordingCanvas drawn() {
        RecordingCanvas canvas;
        grid.draw(canvas);
        return canvas;
    }
    static double y(int minute) { return DayGridGeometry::y(minute); }

    ModelRig rig;
    Instant today;
    DayGridView grid;
};

}  // namespace qiro::test
