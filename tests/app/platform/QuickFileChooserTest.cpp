// Qt Quick Dialogs' own chooser, which stands in where the desktop runs no
// portal, used as a person uses it in the program's window: it opens in the
// folder asked for, offers the suggested name, says "Save" when saving, and
// saving after walking into another folder and typing a name over the
// suggestion gives that folder and that name. Opening gives the file picked.

#include "app/support/AppTestSupport.h"
#include "app/support/DialogDriver.h"

#include "Qiro/Platform/FileChooser.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace qiro::test {
namespace {

constexpr int kPatience = 20000;

class QuickFileChooserWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        documents = home.filePath(QStringLiteral("Documents"));
        QDir().mkpath(documents + QStringLiteral("/elsewhere"));
        QFile old(documents + QStringLiteral("/elsewhere/Earlier Export.json"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("{}");
        old.close();
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        chooser = FileChooser::createDefault(design.engine, [this] { return &window; });
    }

    QQuickItem* root() { return window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem(); }
    QQuickItem* shown(const QString& objectName) {
        QQuickItem* item = nullptr;
        QTest::qWaitFor([&] { return (item = findItem(root(), objectName)) && item->isVisible(); }, kPatience);
        return item;
    }
    // The visible buttons whose text is `text` and the chooser's rows of files
    // of that name.
    QList<QQuickItem*> itemsTexted(const QString& text) {
        QList<QQuickItem*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            const bool button = item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
            const bool row = item->objectName().startsWith(QLatin1String("fileDialogDelegate")) &&
                             item->property("file").toUrl().fileName() == text;
            if (button || row)
                found << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root());
        return found;
    }
    void click(QQuickItem* item, bool twice = false) {
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        if (twice)
            QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
        else
            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
    }
    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        Tokens* design = tokens(this->design.engine);
        if (folder.isEmpty() || !design)
            return;
        for (const bool dark : {false, true}) {
            design->setDark(dark);
            QTest::qWait(50);
            window.grabWindow().save(folder + u'/' + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        }
        design->setDark(false);
    }

    QTemporaryDir home;
    QString documents;
    DesignEngine design;
    QQuickWindow window;
    std::unique_ptr<FileChooser> chooser;
};

TEST_F(QuickFileChooserWindow, SavesUnderTheTypedNameInTheFolderWalkedInto) {
    bool driven = false;
    QTimer::singleShot(0, &window, [&] {
        // A failed step still ends the chooser's loop.
        const auto finish = qScopeGuard([&] {
            if (!driven)
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        QQuickItem* name = shown(QStringLiteral("fileNameTextField"));
        ASSERT_NE(name, nullptr) << "no name field: the save chooser did not open";
        EXPECT_EQ(name->property("text").toString(), QStringLiteral("Kiv Export.json"));
        EXPECT_THAT(itemsTexted(QStringLiteral("Save")), ::testing::SizeIs(1));
        EXPECT_THAT(itemsTexted(QStringLiteral("Open")), ::testing::IsEmpty());
        shoot(QStringLiteral("file-chooser-save"));

        QList<QQuickItem*> folder;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(folder = itemsTexted(QStringLiteral("elsewhere"))).isEmpty(); },
                                    kPatience));
        click(folder.first(), true);
        QList<QQuickItem*> earlier;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !(earlier = itemsTexted(QStringLiteral("Earlier Export.json"))).isEmpty(); }, kPatience));
        // Picking a file there, then typing over its name, keeps what was typed.
        click(earlier.first());
        click(name);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        for (const char key : std::string("qiro-export"))
            QTest::keyClick(&window, key);
        shoot(QStringLiteral("file-chooser-typed"));
        QList<QQuickItem*> save = itemsTexted(QStringLiteral("Save"));
        ASSERT_FALSE(save.isEmpty());
        click(save.first());
        driven = true;
    });
    const std::optional<QString> path = chooser->chooseFileToSave(
        {QStringLiteral("Exports include tasks."), {QStringLiteral("Kiv export or backup (*.json)")}, documents,
         QStringLiteral("Kiv Export.json")});
    EXPECT_TRUE(driven);
    EXPECT_EQ(path, std::optional<QString>(documents + QStringLiteral("/elsewhere/qiro-export.json")));
}

TEST_F(QuickFileChooserWindow, OpensTheFilePickedInTheFolderAskedFor) {
    bool driven = false;
    QTimer::singleShot(0, &window, [&] {
        const auto finish = qScopeGuard([&] {
            if (!driven)
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        QList<QQuickItem*> folder;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(folder = itemsTexted(QStringLiteral("elsewhere"))).isEmpty(); },
                                    kPatience))
            << "the chooser did not open in the folder asked for";
        EXPECT_THAT(itemsTexted(QStringLiteral("Open")), ::testing::SizeIs(1));
        click(folder.first(), true);
        QList<QQuickItem*> earlier;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !(earlier = itemsTexted(QStringLiteral("Earlier Export.json"))).isEmpty(); }, kPatience));
        click(earlier.first());
        shoot(QStringLiteral("file-chooser-open"));
        click(itemsTexted(QStringLiteral("Open")).value(0, earlier.first()));
        driven = true;
    });
    const std::optional<QString> path = chooser->chooseFileToOpen(
        {QStringLiteral("Choose a Kiv export."), {QStringLiteral("Kiv export or backup (*.json)")}, documents, {}});
    EXPECT_TRUE(driven);
    EXPECT_EQ(path, std::optional<QString>(documents + QStringLiteral("/elsewhere/Earlier Export.json")));
}

}  // namespace
}  // namespace qiro::test
