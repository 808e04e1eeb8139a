// A title of a megabyte, by each road it can come: pasted into the capture
// palette's quick add, pasted into the list's add line, and imported from a
// file. A paste is cut to the 2,000 characters a typed line holds, with one
// sentence; an import keeps the title whole. Either way the row and the pane
// lay out only a bounded part of it, wrapped inside their area (never over
// the pane's "Message Kiv" box), the main thread never holds the window long
// enough to freeze it, and memory rises by a small multiple of the title's size at most.

#include "WindowPulse.h"

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/AccountMenu/AccountMenuItem.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/Snapshot.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>
#include <QRectF>

namespace qiro::test {
namespace {

constexpr int kTitlePatience = 20000;
constexpr qsizetype kMegabyte = 1 << 20;

// A megabyte of words, so nothing about it is one unbreakable run.
QString megabyteTitle() {
    QString title = QStringLiteral("Read the long brief ");
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
    while (title.size() < kMegabyte)
        title += words;
    title.truncate(kMegabyte);
    return title;
}

class LongTitleShell : public ShellFixture {
public:
    // The roads below bring the title in with these.
    using ShellFixture::fakes;
    using ShellFixture::scratch;
    using ShellFixture::startTime;

    void SetUp() override {
        shell = startReturningShell(QSize(1200, 800), kTitlePatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        dialogs = std::make_unique<DialogDriver>(*shell->engine());
    }
    // Popups live in the overlay, below the content item's parent.
    QQuickItem* shown(const QString& name) {
        QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
        return findVisibleItem(root, name);
    }
    // Null when it never shows: the callers assert on it.
    QQuickItem* waitFor(const QString& name) {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kTitlePatience);
        return item;
    }
    void click(QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    }
    QRectF inScene(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    // The task added last.
    std::optional<TaskItem> newest() {
        const QList<TaskItem>& tasks = shell->store()->snapshot().tasks;
        return tasks.isEmpty() ? std::nullopt : std::optional<TaskItem>(tasks.last());
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    std::unique_ptr<DialogDriver> dialogs;
};

struct Road {
    const char* name;
    std::function<void(LongTitleShell&, const QString&)> bring;
    qsizetype stored;  // the length of the title the store keeps
};

class AMegabyteTitle : public LongTitleShell, public ::testing::WithParamInterface<Road> {};

TEST_P(AMegabyteTitle, IsShownInABoundedPartWithoutHoldingTheWindow) {
    const QString title = megabyteTitle();
    const qsizetype before = shell->store()->snapshot().tasks.size();
    PeakMemory memory;
    WindowPulse pulse(*window, *shell->engine());

    GetParam().bring(*this, title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->store()->snapshot().tasks.size() == before + 1; }, kTitlePatience))
        << "no task was added";
    const TaskItem task = *newest();
    ASSERT_EQ(task.content().size(), GetParam().stored);
    EXPECT_TRUE(title.startsWith(task.content())) << "the stored title is not the text brought in";

    // Its row in the list draws a bounded part of it.
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = findTaskRow(window->contentItem(), idText(task.id()))); },
                                kTitlePatience));
    QQuickItem* rowTitle = test::findItem(row, QStringLiteral("rowTitle"));
    ASSERT_NE(rowTitle, nullptr);
    EXPECT_LE(rowTitle->property("text").toString().size(), 2'100);

    // Opened in the pane: a bounded part, wrapped inside the pane, above the
    // box in which Kiv is messaged.
    shell->model()->sidePane()->openTaskInPane(task.id());
    QQuickItem* header = waitFor(QStringLiteral("detailTitle"));
    ASSERT_NE(header, nullptr);
    QQuickItem* composer = waitFor(QStringLiteral("composerField"));
    ASSERT_NE(composer, nullptr);
    QTest::qWait(400);  // the pane's opening
    const bool whole = GetParam().stored == kMegabyte;
    QQuickItem* note = shown(QStringLiteral("tooLongTitleNote"));
    EXPECT_EQ(note != nullptr, whole) << "a title too long to edit says so; one that fits is edited";
    const QRectF titleBox = inScene(header);
    const QRectF composerBox = inScene(composer);
    QQuickItem* pane = shown(QStringLiteral("taskDetail"));
    ASSERT_NE(pane, nullptr);
    EXPECT_LE(titleBox.right(), inScene(pane).right() + 0.5) << "the title runs out of the pane";
    EXPECT_LE(titleBox.bottom(), composerBox.top()) << "the title is drawn over the message box";
    shoot(*shell, QStringLiteral("long-title-") + QString::fromLatin1(GetParam().name));

    EXPECT_GT(pulse.frames(), 5);
    EXPECT_LT(pulse.longestHoldMs(), kFrozenWindowMs) << "held for " << pulse.longestFrameGapMs() << " ms between frames, "
                                            << pulse.longestTurnMs() << " ms between turns";
    EXPECT_LT(memory.peakGrowthMiB(), 48.0) << "a title of 1 MiB (2 MiB as text) cost " << memory.peakGrowthMiB() << " MiB";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, AMegabyteTitle,
    ::testing::Values(
        Road{"PastedIntoQuickAdd",
             [](LongTitleShell& t, const QString& title) {
                 t.shell->model()->capture()->presentCapturePanel();
                 QQuickItem* input = t.waitFor(QStringLiteral("captureInput"));
                 ASSERT_NE(input, nullptr);
                 QQuickItem* edit = test::findItem(input, QStringLiteral("singleLineEdit"));
                 ASSERT_NE(edit, nullptr);
                 ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasActiveFocus(); }, kTitlePatience));
                 t.paste(title);
                 QQuickItem* toast = t.waitFor(QStringLiteral("undoToastText"));
                 ASSERT_NE(toast, nullptr) << "no sentence about the cut paste";
                 EXPECT_THAT(toast->property("text").toString().toStdString(),
                             ::testing::HasSubstr("holds up to 2,000 characters"));
                 QTest::keyClick(t.window, Qt::Key_Return);
             },
             2'000},
        Road{"PastedIntoTheAddLine",
             [](LongTitleShell& t, const QString& title) {
                 t.shell->model()->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
                 QQuickItem* add = t.waitFor(QStringLiteral("inlineAddButton"));
                 ASSERT_NE(add, nullptr);
                 t.click(add);
                 QQuickItem* field = t.waitFor(QStringLiteral("inlineAddField"));
                 ASSERT_NE(field, nullptr);
                 ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, kTitlePatience));
                 t.paste(title);
                 QQuickItem* message = t.waitFor(QStringLiteral("inlineAddMessage"));
                 ASSERT_NE(message, nullptr) << "no sentence about the cut paste";
                 EXPECT_THAT(message->property("text").toString().toStdString(),
                             ::testing::HasSubstr("holds up to 2,000 characters"));
                 QTest::keyClick(t.window, Qt::Key_Return);
                 QTest::keyClick(t.window, Qt::Key_Escape);
             },
             2'000},
        Road{"Imported",
             [](LongTitleShell& t, const QString& title) {
                 Snapshot document;
                 document.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false)};
                 document.tasks = {TaskItem(QUuid::createUuid(), title, QString(), Priority::p4, Project::inboxID(),
                                            std::nullopt, {}, std::nullopt, LongTitleShell::startTime(), 1, 0)};
                 const QString path = t.scratch.filePath(QStringLiteral("long.json"));
                 QFile file(path);
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write(StoreFormat::encode(document));
                 file.close();
                 t.fakes.files->answers = {path};
                 t.dialogs->answers = {1};
                 t.shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);
                 // Its copy lives in a project of its own: shown there.
                 const std::optional<TaskItem> added = t.newest();
                 ASSERT_TRUE(added);
                 t.shell->model()->page()->setDestination(Destination::project(added->projectID()));
             },
             kMegabyte}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro::test
