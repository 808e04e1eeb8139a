// A list page and its header in the real shell follow the whole page key,
// not only the store: a hand-off change that leaves the store as it was, and
// the clock passing into the next minute, both reach the rows and the count.

#include "ShellRig.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "app/support/FakePlatform.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

class PageFollow : public ShellRig {
protected:
    void SetUp() override {
        ShellRig::SetUp();
        start();
    }
    // The Inbox's list.
    QQuickItem* inboxList() {
        model().page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        return waitForItem(QStringLiteral("pageList"));
    }
    // The list shows a row of the task.
    bool shows(const QUuid& id) {
        QQuickItem* list = item(QStringLiteral("pageList"));
        QObject* rows = list ? list->property("model").value<QObject*>() : nullptr;
        int row = -1;
        if (rows)
            QMetaObject::invokeMethod(rows, "rowOfTask", Q_RETURN_ARG(int, row),
                                      Q_ARG(QString, id.toString(QUuid::WithoutBraces)));
        return row >= 0;
    }
    QString countLine() {
        QQuickItem* summary = item(QStringLiteral("pageHeaderSummary"));
        return summary ? summary->property("text").toString() : QString();
    }
};

TEST_F(PageFollow, AHandoffChangeThatLeavesTheStoreAloneReachesTheListAndItsCount) {
    const QUuid id = addTask(QStringLiteral("Renew the passport"));
    const QUuid other = addTask(QStringLiteral("Water the plants"));
    ASSERT_NE(inboxList(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(id) && shows(other); }, kPatience));
    model().page()->setPageWhoFilter(PageViewOptions::Who::kiv);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(id) && !shows(other); }, kPatience)) << "nothing is with Kiv yet";
    const QString before = countLine();

    const quint64 revision = store().revision();
    model().handoffs()->storeHandoffDraft(id, HandoffDraft(QString(), QString(), 0));  // Kiv works on it
    ASSERT_EQ(store().revision(), revision) << "the change leaves the store alone";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(id); }, kPatience));
    EXPECT_FALSE(shows(other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return countLine() != before; }, kPatience))
        << "count line stays " << before.toStdString();
}

TEST_F(PageFollow, TheNextMinuteReachesTheListAndItsCount) {
    // 09:00 now; due at 09:05 today: overdue from 09:06 on.
    const QUuid id = addTask(QStringLiteral("Call the garage"), [&](TaskItem& t) {
        t.setDue(Due(startTime().adding(5 * 60), true, QStringLiteral("today 9:05"), false));
    });
    ASSERT_NE(inboxList(), nullptr);
    model().page()->setPageDateFilter(PageViewOptions::DateFilter::overdue);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(id); }, kPatience)) << "not overdue at 09:00";
    const QString before = countLine();

    const quint64 revision = store().revision();
    fakes.clock->advance(6 * 60);
    ASSERT_EQ(store().revision(), revision);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(id); }, kPatience)) << "overdue at 09:06";
    EXPECT_TRUE(QTest::qWaitFor([&] { return countLine() != before; }, kPatience))
        << "count line stays " << before.toStdString();
}

}  // namespace
}  // namespace qiro::test
