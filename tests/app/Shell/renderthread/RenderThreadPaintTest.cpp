// Under the threaded render loop (Qt's default wherever OpenGL works, as on
// any X desktop with Mesa) the scene graph calls QQuickPaintedItem::paint on
// its render thread while the main thread waits. A paint that reads the
// store, the application model or any item's live state then trips the
// store's thread check and aborts, or draws from state the main thread may
// be changing. The tests here run as the program does: the real shell on its
// pages with real data, every painted item of the window painted from a
// thread of its own. Each page is one row of the table.
//
//   - No paint aborts: each row first paints in a child process (a death
//     test), so a paint that reads the store fails the row by name instead
//     of taking the whole program down.
//   - A paint draws only what the item gathered before the frame: after the
//     appearance flips, and before any frame runs, every item paints the
//     same pixels as before the flip; after the next frame it paints anew.

#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTest>
#include <QThread>

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <QUrl>

namespace qiro::test {
namespace {

// A painted item of the window and the C++ class that paints it: a mark's
// canvas goes by its mark's name.
struct Painted {
    QPointer<QQuickPaintedItem> item;
    QString name;
};

QString cppClassName(const QObject* object) {
    for (const QMetaObject* type = object->metaObject(); type; type = type->superClass()) {
        const QString name = QString::fromLatin1(type->className());
        if (!name.contains(QLatin1String("_QML")))
            return name;
    }
    return {};
}

QList<Painted> paintedItems(QQuickWindow& window) {
    QList<Painted> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (auto* painted = qobject_cast<QQuickPaintedItem*>(item); painted && item->width() >= 1 && item->height() >= 1) {
            QString name = cppClassName(item);
            if (name == QLatin1String("QQuickPaintedItem") && item->parentItem())
                name = cppClassName(item->parentItem());
            found.append({painted, name});
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem());
    return found;
}

// Paints `item` on a new thread into an image of its size, with the main
// thread blocked meanwhile, as the render loop's synchronisation does.
QImage paintOnAnotherThread(QQuickPaintedItem& item) {
    QImage image(int(std::ceil(item.width())), int(std::ceil(item.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QThread* painter = QThread::create([&] {
        QPainter p(&image);
        item.paint(&p);
    });
    painter->start();
    painter->wait();
    delete painter;
    return image;
}

// One frame of the window: polish, synchronisation and rendering.
void renderFrame(QQuickWindow& window) {
    (void)window.grabWindow();
    QCoreApplication::processEvents();
}

struct Page {
    const char* name;
    bool firstStart;  // the start page of an empty store
    std::function<void(AppShell&)> open;
    QStringList mustPaint;  // classes the page shows, so the row cannot pass on an empty page
};

void openToday(AppShell& shell) {
    Store& store = *shell.store();
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Meeting today 3pm for 1h")));
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Write the report today 10am for 2h p1")));
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Call the bank today")));
    shell.model()->page()->setDestination(Destination::fixed(Destination::Kind::today));
    shell.model()->page()->setPageLayout(ProjectLayout::calendar);
}

void openRoadmap(AppShell& shell) {
    Store& store = *shell.store();
    const Project work = store.addProject(QStringLiteral("Work"), ProjectColor::blue);
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Plan the launch tomorrow p1"), work.id));
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Ship the beta next friday"), work.id));
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Write the notes"), work.id));
    store.updateProject(work.id, [](Project& project) { project.layout = ProjectLayout::roadmap; });
    shell.model()->page()->setDestination(Destination::project(work.id));
}

void openInbox(AppShell& shell) {
    Store& store = *shell.store();
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Buy milk p2")));
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Water the plants every day")));
    const std::optional<TaskItem> done = store.quickAdd(QStringLiteral("Book the dentist"));
    ASSERT_TRUE(done);
    store.complete(done->id());
    shell.model()->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
}

// A task with subtasks open in the pane, and a kit surface over it.
void openTaskPaneAndMenu(AppShell& shell) {
    Store& store = *shell.store();
    const std::optional<TaskItem> parent = store.quickAdd(QStringLiteral("Plan the trip tomorrow"));
    ASSERT_TRUE(parent);
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Book the train"), std::nullopt, parent->id()));
    ASSERT_TRUE(store.quickAdd(QStringLiteral("Pack the bags"), std::nullopt, parent->id()));
    shell.model()->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    shell.model()->sidePane()->openTaskInPane(parent->id());
    // The ground of the kit's popovers and sheets, bound to the tokens as they bind it.
    QQmlComponent ground(shell.engine());
    ground.setData("import QtQuick\nimport QiroDesign\nContinuousRect { width: 240; height: 120; radius: 10;"
                   " color: Tokens.surface; borderColor: Tokens.hairline; borderWidth: 1 }",
                   QUrl(QStringLiteral("qrc:/qiro-tests/Ground.qml")));
    auto* item = qobject_cast<QQuickItem*>(ground.create());
    ASSERT_NE(item, nullptr) << ground.errorString().toStdString();
    item->setParent(shell.mainWindow()->contentItem());
    item->setParentItem(shell.mainWindow()->contentItem());
}

const Page kPages[] = {
    {"StartPage", true, [](AppShell&) {}, {QStringLiteral("qiro::StartStoneMark")}},
    {"TodayDayPlan", false, openToday,
     {QStringLiteral("qiro::DayGridView"), QStringLiteral("qiro::RestingBoxGlyph"), QStringLiteral("qiro::RobotGlyph")}},
    {"ProjectRoadmap", false, openRoadmap, {QStringLiteral("qiro::SimpleTimelineGrid")}},
    {"InboxList", false, openInbox, {QStringLiteral("qiro::RestingBoxGlyph")}},
    {"TaskPaneAndKitSurface", false, openTaskPaneAndMenu,
     {QStringLiteral("qiro::CompletionRingMark"), QStringLiteral("qiro::ContinuousRect")}},
};

class RenderThreadPaint : public ShellFixture, public ::testing::WithParamInterface<Page> {};

TEST_P(RenderThreadPaint, EveryPaintedItemPaintsFromItsGatheredPicture) {
    // The child process of the death test starts afresh rather than forking
    // a process that runs Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Page& page = GetParam();
    if (!page.firstStart)
        returningUser();
    std::unique_ptr<AppShell> shell = startShell();
    QQuickWindow& window = *shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    page.open(*shell);
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(20);
        renderFrame(window);
    }

    const QList<Painted> items = paintedItems(window);
    QStringList names;
    for (const Painted& p : items)
        names << p.name;
    names.removeDuplicates();
    for (const QString& expected : page.mustPaint)
        EXPECT_TRUE(names.contains(expected)) << "the page paints no " << expected.toStdString() << "; it paints "
                                              << names.join(u' ').toStdString();

    ASSERT_EXIT(
        {
            for (const Painted& p : items) {
                if (p.item)
                    (void)paintOnAnotherThread(*p.item);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "a paint off the main thread aborted (the messages above name what it read)";

    QList<QImage> before;
    for (const Painted& p : items)
        before << (p.item ? paintOnAnotherThread(*p.item) : QImage());
    Tokens& tokens = *shell->tokens();
    tokens.setDark(!tokens.dark());
    QStringList repainted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].item)
            continue;
        EXPECT_EQ(paintOnAnotherThread(*items[i].item), before[i])
            << items[i].name.toStdString() << " painted live state, not the picture gathered before the frame";
    }
    renderFrame(window);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].item && paintOnAnotherThread(*items[i].item) != before[i])
            repainted << items[i].name;
    }
    for (const QString& expected : page.mustPaint)
        EXPECT_TRUE(repainted.contains(expected)) << expected.toStdString() << " kept its light picture after a frame in dark";
}

INSTANTIATE_TEST_SUITE_P(Pages, RenderThreadPaint, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro::test
