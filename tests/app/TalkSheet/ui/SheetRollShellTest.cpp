// The Talk sheet's roll in the real shell, opened and closed with the keys:
// - it rolls up out of the bar: the shown height grows from nothing while the
//   content keeps its full height, opaque from half way; it rolls back down
//   when the bar closes, the bar keeping its open form until it has;
// - with reduce motion it fades instead of rolling;
// - moving the chip selection through a tall message brings the selected
//   task's own row into view, not just the message's middle.
// With QIRO_SHOTS_DIR set, the half-rolled sheet and the walked list are saved.

#include "TalkUiTestSupport.h"
#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/WindowState/WindowState.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <QRectF>

namespace qiro::test {
namespace {

class SheetRollShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1200, 800), kTalkPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
    }
    QQuickItem* find(const QString& name) { return findItem(*window, name); }

    // One sample of the roll per frame of its animation.
    struct Sample {
        double progress;
        double shownHeight;
        double opacity;
        double sheetHeight;  // the content's own height
        bool closedFormShown;
    };
    // Samples the roll until `done` holds (or the patience runs out).
    std::vector<Sample> sampleUntil(const std::function<bool(const Sample&)>& done) {
        std::vector<Sample> samples;
        QQuickItem* closed = find(QStringLiteral("commandBarClosed"));
        (void)QTest::qWaitFor([&] {
            QQuickItem* roll = find(QStringLiteral("talkSheetRoll"));
            QQuickItem* sheet = find(QStringLiteral("talkSheet"));
            // As the next frame draws it: its layout follows the progress in the polish.
            if (roll)
                roll->ensurePolished();
            const Sample s{roll ? roll->property("progress").toDouble() : 0.0, roll ? roll->height() : 0.0,
                           roll ? roll->opacity() : 0.0, sheet ? sheet->height() : 0.0,
                           closed && closed->isVisible()};
            if (samples.empty() || samples.back().progress != s.progress || s.closedFormShown)
                samples.push_back(s);
            return done(s);
        }, kTalkPatience);
        return samples;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
};

TEST_F(SheetRollShellTest, TheSheetRollsUpOutOfTheBarAndBackDownWhenItCloses) {
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    bool shot = false;
    const std::vector<Sample> in = sampleUntil([&](const Sample& s) {
        if (!shot && s.progress > 0.3 && s.progress < 0.9) {
            shoot(*shell, QStringLiteral("talk-sheet-rolling-up"));
            shot = true;
        }
        return s.progress >= 1 && s.sheetHeight > 0;
    });
    ASSERT_FALSE(in.empty());
    ASSERT_DOUBLE_EQ(in.back().progress, 1.0) << "the roll ends fully shown";
    const double full = in.back().sheetHeight;
    EXPECT_GT(full, 200);
    EXPECT_NEAR(in.back().shownHeight, full, 1);
    int between = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const Sample& s = in[i];
        if (i > 0) {
            EXPECT_GE(s.progress, in[i - 1].progress) << "rolling up never goes back";
        }
        if (s.progress <= 0 || s.progress >= 1 || s.sheetHeight <= 0)
            continue;
        ++between;
        EXPECT_NEAR(s.sheetHeight, full, 1) << "the content keeps its full height while it rolls";
        EXPECT_NEAR(s.shownHeight, full * s.progress, 1) << "the window shows " << s.progress << " of it";
        EXPECT_NEAR(s.opacity, std::min(2 * s.progress, 1.0), 0.01);
    }
    EXPECT_GT(between, 0) << "the sheet rolled in frames, it did not appear at once";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(model->sidePane()->sheetClearance() - full) < 1; }, kTalkPatience))
        << "pages keep the full sheet clear, not the rolled part: " << model->sidePane()->sheetClearance();
    shoot(*shell, QStringLiteral("talk-sheet-up"));

    // Escape with nothing selected closes the bar: the sheet rolls down first.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(model->capture()->palettePresented());
    const std::vector<Sample> out = sampleUntil([](const Sample& s) { return s.closedFormShown; });
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out.back().closedFormShown) << "the bar ends closed";
    int rolling = 0;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_FALSE(out[i].closedFormShown) << "the open form stays while the sheet rolls down";
        if (i > 0) {
            EXPECT_LE(out[i].progress, out[i - 1].progress) << "rolling down never goes back";
        }
        if (out[i].progress > 0 && out[i].progress < 1) {
            ++rolling;
            EXPECT_NEAR(out[i].sheetHeight, full, 1);
        }
    }
    EXPECT_GT(rolling, 0) << "the sheet rolled away, it did not vanish at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("talkSheet")) == nullptr; }, kTalkPatience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->sheetClearance() == 0; }, kTalkPatience));
}

TEST_F(SheetRollShellTest, WithReduceMotionTheSheetFadesInsteadOfRolling) {
    shell->tokens()->setReduceMotion(true);
    ASSERT_TRUE(model->windowState()->reduceMotion());
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    std::vector<double> fades;
    QQuickItem* roll = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        roll = find(QStringLiteral("talkSheetRoll"));
        QQuickItem* slot = find(QStringLiteral("talkSheetSlot"));
        if (!roll || !slot || !slot->property("item").value<QObject*>())
            return false;
        EXPECT_DOUBLE_EQ(roll->property("progress").toDouble(), 1.0) << "no roll";
        if (fades.empty() || fades.back() != slot->opacity())
            fades.push_back(slot->opacity());
        return slot->opacity() >= 1;
    }, kTalkPatience));
    EXPECT_GT(fades.size(), 2u) << "the sheet faded in over frames";
    EXPECT_LT(fades.front(), 0.5);
    QQuickItem* sheet = find(QStringLiteral("talkSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(roll->height(), sheet->height(), 1) << "shown whole from the start";
}

TEST_F(SheetRollShellTest, TheChipWalkBringsTheSelectedRowOfATallMessageIntoView) {
    QList<QUuid> ids;
    for (int i = 1; i <= 24; ++i)
        ids << shell->store()->quickAdd(QStringLiteral("Errand number %1").arg(i))->id();
    TalkArchive archive;
    archive.messages.append(TalkMessage::fromOwner(QStringLiteral("What errands are left?")));
    TalkMessage reply = TalkMessage::reply(QStringLiteral("These are the errands left on your list."));
    reply.tasks = ids;
    reply.displayLimit = 30;
    reply.resultKind = QStringLiteral("query");
    archive.messages.append(reply);
    archive.messages.append(TalkMessage::fromOwner(QStringLiteral("Thanks")));
    model->talk()->setArchive(archive);

    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = find(QStringLiteral("talkList"));
        QQuickItem* roll = find(QStringLiteral("talkSheetRoll"));
        return list && list->property("count").toInt() == 3 && roll && roll->property("progress").toDouble() >= 1;
    }, kTalkPatience));
    QQuickItem* message = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (message = find("talkMessage-" + idText(reply.id))) != nullptr;
    }, kTalkPatience));
    ASSERT_GT(message->height(), 2 * list->height()) << "the message is taller than the sheet";

    const auto inView = [&](const QUuid& id) {
        QQuickItem* r = findVisibleItem(list, "talkRow-" + idText(id));
        if (!r)
            return false;
        const QRectF box = r->mapRectToScene(QRectF(0, 0, r->width(), r->height()));
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        return view.contains(box);
    };
    // Down with nothing selected: the first task; Up from there wraps to the last.
    struct Step {
        Qt::Key key;
        int expected;
    };
    for (const Step& step : {Step{Qt::Key_Down, 0}, Step{Qt::Key_Up, 23}, Step{Qt::Key_Up, 22}, Step{Qt::Key_Down, 23},
                             Step{Qt::Key_Down, 0}}) {
        QTest::keyClick(window, step.key);
        ASSERT_EQ(model->talk()->selected(), ids[step.expected]);
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(ids[step.expected]); }, 2000))
            << "task " << step.expected + 1 << " in view after " << (step.key == Qt::Key_Down ? "Down" : "Up");
    }
    shoot(*shell, QStringLiteral("talk-sheet-walked"));
}

}  // namespace
}  // namespace qiro::test
