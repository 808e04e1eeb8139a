// The detail's header and lower area as the owner meets them: the completion
// box is the hold control (a click completes), Kiv's result shows as its card
// until dismissed (not for a hand-off's outcome), record text lines up under
// the title without an avatar, a long title wraps instead of being cut, and
// the More menu ends with "Activity".

#include "app/TaskDetail/ui/PaneWindow.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/ActivityLog/ActivityLog.h"

#include "QiroCore/Model/TaskResult.h"
#include "QiroDesign/Controls/KivCalendar.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/SidePane/SidePane.h"

#include <QRegularExpression>

#include <cmath>

namespace qiro {
namespace {

using test::PaneWindowTest;
using test::findItem;

class DetailHeaderTest : public PaneWindowTest {
protected:
    void openTask(const QUuid& task) {
        rig.model->sidePane()->openTaskInPane(task);
        ASSERT_TRUE(waitFor([&] {
            return detailShown(task) && find(QStringLiteral("detailTitle"));
        }));
    }
    static TaskResult result(std::optional<AgentHandoff::Outcome> handoff = std::nullopt) {
        return TaskResult(TaskResult::Kind::summary, QStringLiteral("From the hotel's site"),
                          QStringLiteral("Two rooms are free."), std::nullopt, std::nullopt, Instant{},
                          std::move(handoff), std::nullopt);
    }
    double sceneX(QQuickItem* item) const { return item->mapToScene(QPointF(0, 0)).x(); }
};

TEST_F(DetailHeaderTest, TheBoxIsTheHoldControlAndAClickCompletes) {
    const QUuid task = rig.addTask(QStringLiteral("Call the plumber"));
    open();
    openTask(task);
    QQuickItem* box = find(QStringLiteral("detailCompletionBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->inherits("QQuickFocusScope")) << "the hold control, not a plain ring";
    EXPECT_EQ(box->property("taskId").toString(), id(task));
    EXPECT_EQ(box->property("title").toString(), QStringLiteral("Call the plumber"));
    EXPECT_DOUBLE_EQ(box->width(), 26);
    click(box);
    EXPECT_TRUE(rig.model->completion()->pendingCompletions().contains(task));
}

TEST_F(DetailHeaderTest, KivsResultShowsAsItsCardUntilDismissed) {
    const QUuid plain = rig.addTask(QStringLiteral("Answer the hotel"), [](TaskItem& t) { t.setResult(result()); });
    const QUuid handedOff = rig.addTask(QStringLiteral("Book the room"), [](TaskItem& t) {
        t.setResult(result(AgentHandoff::Outcome::ready(QStringLiteral("Book it"), QString())));
    });
    const QUuid none = rig.addTask(QStringLiteral("Water the plants"));
    open();
    openTask(none);
    EXPECT_EQ(find(QStringLiteral("resultSection")), nullptr);
    openTask(handedOff);
    EXPECT_EQ(find(QStringLiteral("resultSection")), nullptr) << "a hand-off's outcome is answered elsewhere";
    openTask(plain);
    QQuickItem* card = find(QStringLiteral("resultSection"));
    ASSERT_NE(card, nullptr);
    EXPECT_DOUBLE_EQ(sceneX(card), sceneX(find(QStringLiteral("detailTitle"))));
    EXPECT_EQ(findItem(card, QStringLiteral("resultTitle"))->property("text").toString(),
              QStringLiteral("\u2726 Summary"));
    shoot(QStringLiteral("pane-result"));
    rig.model->handoffs()->dismissTaskResult(id(plain));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("resultSection")) == nullptr; }));
}

TEST_F(DetailHeaderTest, RecordTextLinesUpUnderTheTitleWithoutAnAvatar) {
    const QUuid task = rig.addTask(QStringLiteral("Plan the trip"));
    rig.addComment(task, QStringLiteral("Booked the train."));
    open();
    openTask(task);
    QQuickItem* header = find(QStringLiteral("recordHeader"));
    QQuickItem* heading = find(QStringLiteral("recordHeading"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(heading, nullptr);
    EXPECT_DOUBLE_EQ(sceneX(header), sceneX(heading));
    EXPECT_DOUBLE_EQ(sceneX(find(QStringLiteral("recordBody"))), sceneX(heading));
    EXPECT_FALSE(header->property("text").toString().contains(QRegularExpression(QStringLiteral(":\\d\\d:"))))
        << "no seconds: " << header->property("text").toString().toStdString();
    EXPECT_EQ(findAny(QStringLiteral("recordDraft")), nullptr) << "made only under a comment with a draft";

    // Kiv's draft for someone: "To …" and the draft shown verbatim under the body.
    rig.store->addComment(QStringLiteral("A note for the hotel."), task, std::nullopt, Comment::Author::agent,
                          std::nullopt, QStringLiteral("Dear <b>team</b>, two rooms please."),
                          QStringLiteral("the hotel"));
    QQuickItem* draft = nullptr;
    ASSERT_TRUE(waitFor([&] { return (draft = find(QStringLiteral("recordDraft"))) != nullptr; }));
    QStringList texts;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->isVisible() && item->property("text").isValid())
            texts << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(draft);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("To the hotel"), QStringLiteral("Dear <b>team</b>, two rooms please.")}));
    EXPECT_GT(draft->height(), 0);
    shoot(QStringLiteral("pane-record-draft"));
}

TEST_F(DetailHeaderTest, ALongTitleWrapsAndTheFieldLineMovesDown) {
    const QString longTitle =
        QStringLiteral("Write the quarterly letter to every supplier about the new delivery windows from next month");
    const QUuid shortTask = rig.addTask(QStringLiteral("Call Dad"));
    const QUuid longTask = rig.addTask(longTitle);
    open();
    openTask(shortTask);
    const double oneLine = find(QStringLiteral("detailTitle"))->height();
    openTask(longTask);
    QQuickItem* title = find(QStringLiteral("detailTitle"));
    ASSERT_TRUE(waitFor([&] { return title->height() > 1.5 * oneLine; })) << title->height() << " vs " << oneLine;
    QQuickItem* edit = findItem(title, QStringLiteral("singleLineEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_LE(edit->property("contentWidth").toDouble(), edit->width() + 0.5) << "broken at the width, not cut";
    // The input reports what its wrapped text needs (whole points plus 6), the
    // editor is at least that tall, and the text keeps 3 points from the top.
    const auto needed = [&] { return std::ceil(edit->property("contentHeight").toDouble()) + 6; };
    ASSERT_TRUE(waitFor([&] { return std::abs(title->property("reportedHeight").toDouble() - needed()) < 0.01; }))
        << title->property("reportedHeight").toDouble() << " vs " << needed();
    EXPECT_GE(title->height() + 0.5, needed());
    EXPECT_DOUBLE_EQ(edit->y(), 3.0);
    // The title the input was made with is the program's text, not typing:
    // its words stay title words ("next month" is not read as a date).
    const QVariantList literal = title->property("session").value<QObject*>()->property("literal").toList();
    ASSERT_EQ(literal.size(), 1);
    EXPECT_EQ(literal.first().toList(), (QVariantList{0, int(longTitle.size())}));
    QQuickItem* fieldLine = find(QStringLiteral("detailFieldLine"));
    EXPECT_GE(fieldLine->mapToScene(QPointF(0, 0)).y(), title->mapToScene(QPointF(0, title->height())).y() - 0.5);
    shoot(QStringLiteral("pane-long-title"));
}

TEST_F(DetailHeaderTest, MoreEndsWithActivityForThisTask) {
    const QUuid task = rig.addTask(QStringLiteral("Plan the trip"));
    open();
    openTask(task);
    click(find(QStringLiteral("moreButton")));
    QQuickItem* activity = nullptr;
    ASSERT_TRUE(waitFor([&] { return (activity = find(QStringLiteral("menu_activity"))) != nullptr; }));
    EXPECT_EQ(activity->property("text").toString(), QStringLiteral("Activity"));
    // Up from the first item wraps to the last, "Activity"; Return chooses it.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* first = find(QStringLiteral("menuSelect"));
        return first && first->hasActiveFocus();
    }));
    key(Qt::Key_Up);
    EXPECT_TRUE(activity->hasActiveFocus());
    key(Qt::Key_Return);
    EXPECT_EQ(rig.model->activity()->activityScope(), QStringLiteral("task:") + id(task));
}

// The project chip's menu is made when it first opens; opened from the
// keyboard it starts on the first place and Return moves the task to the focused one.
TEST_F(DetailHeaderTest, TheProjectChipMovesTheTaskFromTheKeyboard) {
    const QUuid garden = rig.addProject(QStringLiteral("Garden"));
    const QUuid task = rig.addTask(QStringLiteral("Plant the tulips"));
    open();
    openTask(task);
    QQuickItem* chip = find(QStringLiteral("projectChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->property("popover").value<QObject*>(), nullptr) << "no pop-over before the menu opens";
    chip->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return chip->property("open").toBool(); }));
    QQuickItem* choice = nullptr;
    ASSERT_TRUE(waitFor([&] { return (choice = find(QStringLiteral("moveChoice_Garden"))) != nullptr; }));
    for (int i = 0; i < 5 && !choice->hasActiveFocus(); ++i)
        key(Qt::Key_Down);
    ASSERT_TRUE(choice->hasActiveFocus());
    shoot(QStringLiteral("pane-project-menu"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return rig.task(task).projectID() == garden; }));
    EXPECT_TRUE(waitFor([&] { return !chip->property("open").toBool(); }));
    // Opened again, the same pop-over shows the places afresh.
    QObject* popover = chip->property("popover").value<QObject*>();
    ASSERT_NE(popover, nullptr);
    chip->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return chip->property("open").toBool(); }));
    EXPECT_EQ(chip->property("popover").value<QObject*>(), popover);
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !chip->property("open").toBool(); }));
}

// The date pop-overs of the field line and the title read the kit's calendar.
TEST_F(DetailHeaderTest, TheKitsCalendarFollowsTheStoresZoneAndFirstWeekday) {
    rig.store->setTimeZone(QStringLiteral("America/New_York"));
    open();
    const int type = qmlTypeId("QiroDesign", 1, 0, "KivCalendar");
    ASSERT_GE(type, 0);
    auto* calendar = engine->singletonInstance<KivCalendar*>(type);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->timeZone(), QStringLiteral("America/New_York"));
    rig.store->setTimeZone(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(calendar->timeZone(), QStringLiteral("Asia/Tokyo"));
    rig.model->display().setFirstDayOfWeek(2);
    EXPECT_EQ(calendar->firstWeekday(), 2);
}

}  // namespace
}  // namespace qiro
