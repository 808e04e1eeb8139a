// What the window says while the disk is full, through the real shell at the
// width of a small laptop (1280 px): the toast of a failed "Save again" is
// read whole at every text size, and a task added on the Inbox's own "Add
// task" line says it is not saved yet, as a quick add does, whether saves
// were failing already or its own save is the first to fail.

#include "app/support/ShellFixture.h"
#include "support/FullDisk.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/WindowState/WindowState.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <QRectF>

namespace qiro {
namespace {

constexpr qint64 kDiskRoom = qint64(1) << 30;
constexpr int kWindowPatience = 20000;

class FullDiskWindow : public test::ShellFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(storeFolder));
        returningUser();
        disk = std::make_unique<test::FullDisk>(storeFolder, kDiskRoom);
        shell = makeShell();
        shell->setStoreOpener(disk->opener());
        shell->setStoreFiles(disk->files());
        shell->start();
        window = shell->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->resize(1280, 800);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell->model()->windowState()->isInteractive(); }, kWindowPatience));
    }
    void settle() {
        Store& store = *shell->store();
        (void)QTest::qWaitFor([&] { return store.writesInFlight() == 0 && !store.saveScheduled(); }, kWindowPatience);
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }
    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->isVisible() && item->width() > 0; }, kWindowPatience));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QQuickItem* shown(const QString& name) {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor([&] { return (item = findItem(*window, name)) && item->isVisible() && item->width() > 0; },
                              kWindowPatience);
        return item;
    }
    // The card on screen (the newest, not one leaving) once its words are `text`.
    QQuickItem* card(const QString& text) {
        QQuickItem* found = nullptr;
        std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("undoToastCard") && !item->property("leaving").toBool() &&
                item->property("text").toString() == text)
                found = item;
            for (QQuickItem* child : item->childItems())
                look(child);
        };
        (void)QTest::qWaitFor([&] {
            found = nullptr;
            look(window->contentItem());
            return found && found->property("away").toReal() == 0;
        }, kWindowPatience);
        return found;
    }
    void addInline(const QString& words) {
        click(shown(QStringLiteral("inlineAddButton")));
        QQuickItem* field = shown(QStringLiteral("inlineAddField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, kWindowPatience));
        for (const QChar c : words)
            QTest::keyClick(window, c.toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
    }
    QStringList titles() {
        QStringList out;
        for (const TaskItem& t : shell->store()->snapshot().tasks)
            out << t.content();
        return out;
    }

    std::unique_ptr<test::FullDisk> disk;
    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
};

TEST_F(FullDiskWindow, TheToastOfAFailedSaveIsReadWholeAtEveryTextSize) {
    ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Pay rent")));
    settle();
    disk->setFree(0);
    ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Buy milk")));
    settle();
    ASSERT_TRUE(shell->store()->saveFailed());
    Tokens& tokens = *shell->tokens();
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE(step);
        shell->model()->display().setTextSizePreference(step);
        shell->model()->saving()->saveAgain();  // the banner's and the menu's "Save again"
        QQuickItem* shownCard = card(SaveRetry::kStillUnsaved);
        ASSERT_NE(shownCard, nullptr);
        QQuickItem* label = test::findItem(shownCard, QStringLiteral("undoToastText"));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->property("truncated").toBool()) << "cut at " << tokens.textScale() << "x";
        EXPECT_GE(label->property("lineCount").toInt(), 1);
        const QRectF inCard = label->mapRectToItem(shownCard, QRectF(0, 0, label->width(), label->height()));
        EXPECT_TRUE(QRectF(0, 0, shownCard->width(), shownCard->height()).contains(inCard));
        const QRectF inWindow =
            shownCard->mapRectToScene(QRectF(0, 0, shownCard->width(), shownCard->height()));
        EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(inWindow));
        if (step == 0 || step == 3)
            shoot(*shell, QStringLiteral("toast-still-unsaved-%1").arg(step));
    }
    shell->model()->display().setTextSizePreference(0);
}

TEST_F(FullDiskWindow, AnInlineAddSaysItIsNotSavedYet) {
    struct Case {
        const char* name;
        bool failingBefore;  // saves fail before the add, or the add's own save is the first to fail
        const char* title;
    };
    const Case cases[] = {{"saves failing already", true, "Buy milk"},
                          {"its own save is the first to fail", false, "Call Dad"}};
    shell->model()->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        disk->setFree(kDiskRoom);
        shell->store()->save();
        settle();
        ASSERT_FALSE(shell->model()->saving()->unsaved());
        shell->model()->undoToasts()->dismissUndoToast();
        if (c.failingBefore) {
            disk->setFree(0);
            ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Earlier")));
            settle();
            ASSERT_TRUE(shell->model()->saving()->unsaved());
            shell->model()->undoToasts()->dismissUndoToast();
        } else {
            disk->setFree(0);
        }
        addInline(QString::fromLatin1(c.title));
        settle();
        ASSERT_TRUE(titles().contains(QString::fromLatin1(c.title)));
        EXPECT_NE(card(QStringLiteral("Added to Inbox. Not saved yet.")), nullptr);
        EXPECT_TRUE(shell->model()->undoToasts()->undoToast() && shell->model()->undoToasts()->undoToast()->allowsUndo);
        shoot(*shell, QStringLiteral("inline-add-not-saved"));
        QTest::keyClick(window, Qt::Key_Escape);
    }
}

// While saves work, the inline add keeps to itself: no toast.
TEST_F(FullDiskWindow, AnInlineAddThatSavesShowsNoToast) {
    shell->model()->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    addInline(QStringLiteral("Water plants"));
    settle();
    ASSERT_TRUE(titles().contains(QStringLiteral("Water plants")));
    EXPECT_FALSE(shell->model()->saving()->unsaved());
    QTest::qWait(50);
    EXPECT_FALSE(shell->model()->undoToasts()->undoToast().has_value());
}

}  // namespace
}  // namespace qiro
