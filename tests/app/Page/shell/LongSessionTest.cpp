// What a long session leaves behind in the real window stays bounded: the
// completions a person makes with the E key, kept or taken back with Ctrl+Z,
// leave no bookkeeping behind for the tasks they completed; and what showing
// a page or changing the store freed goes back to the system once the window
// rests (a page made or one kept shown again), instead of staying with the
// allocator.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Foundation/FreedMemory.h"

namespace qiro {
namespace {

class LongSessionTest : public test::PagesShell {};

TEST_F(LongSessionTest, CompletionsKeptOrTakenBackLeaveNoHoldsBehind) {
    go(QStringLiteral("sidebarInbox"));
    const QList<QUuid> ids = addTasks(6);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        QQuickItem* taskRow = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (taskRow = row(ids.at(i))) != nullptr; }, 5000));
        click(taskRow);
        key(Qt::Key_E);
        ASSERT_TRUE(model->completion()->isPendingCompletion(ids.at(i)));
        if (i % 2 == 1) {
            key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_FALSE(model->completion()->isPendingCompletion(ids.at(i)));
        }
    }
    // The kept completions reach the store once their hold runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->completion()->pendingCompletions().isEmpty(); }, 30000));
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_EQ(store->task(ids.at(i))->isCompleted(), i % 2 == 0) << i;

    EXPECT_TRUE(model->completion()->completionHolds().isEmpty())
        << model->completion()->completionHolds().size() << " tasks still have holds";
}

TEST_F(LongSessionTest, WhatAPageOrAChangeFreedGoesBackOnceTheWindowRests) {
    // Hidden pages stay made: what a switch to a kept page freed goes back
    // by itself, not with a page letting go later.
    QQuickItem* content = waitFor(QStringLiteral("pageContent"));
    ASSERT_NE(content, nullptr);
    content->setProperty("keepHiddenMs", 3'600'000);
    QList<QUuid> ids;
    const QUuid garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(garden));
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"tasks added", [&] { ids = addTasks(2); }},
        {"Upcoming shown with its key", [&] { key(Qt::Key_3, Qt::ControlModifier); }},
        {"the Inbox shown from the sidebar", [&] { go(QStringLiteral("sidebarInbox")); }},
        {"a board shown", [&] { go(QStringLiteral("projectRow_Garden")); }},
        {"the Inbox's page shown again", [&] { go(QStringLiteral("sidebarInbox")); }},
        // On the Inbox already: only the store changes.
        {"a task completed with E",
         [&] {
             QQuickItem* taskRow = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] { return (taskRow = row(ids.first())) != nullptr; }, 5000));
             click(taskRow);
             key(Qt::Key_E);
             ASSERT_TRUE(QTest::qWaitFor([&] { return store->task(ids.first())->isCompleted(); }, 20000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = freedMemory::givenBackCount();
        c.act();
        EXPECT_TRUE(QTest::qWaitFor([&] { return freedMemory::givenBackCount() > before; }, 20000));
    }
}

}  // namespace
}  // namespace qiro
