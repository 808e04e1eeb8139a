// Qt Quick Dialogs' own chooser, which stands in where the desktop runs no
// portal, used as a person uses it in the program's window: it opens in the
// folder asked for, offers the suggested name, says "Save" when saving, and
// saving after walking into another folder and typing a name over the
// suggestion gives that folder and that name; a path typed whole (absolute,
// from home, or from the folder shown) stays whole and is where it saves.
// Opening gives the file picked. The chooser takes most of a large window,
// its title and filter shown whole.

#include "app/support/AppTestSupport.h"
#include "app/support/DialogDriver.h"

#include "Qiro/Platform/FileChooser.h"
#include "QiroDesign/Tokens.h"

#include <QAccessible>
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
        // The wait's outcome is left to the callers, which assert on the item.
        (void)QTest::qWaitFor([&] { return (item = findItem(root(), objectName)) && item->isVisible(); }, kPatience);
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
    // Types `text` over all the focused field holds.
    void typeOver(const QString& text) {
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : text)
            QTest::keyClick(&window, key.toLatin1());
    }
    // Presses the chooser's button of that text; false when none shows.
    bool press(const QString& text) {
        const QList<QQuickItem*> buttons = itemsTexted(text);
        if (buttons.isEmpty())
            return false;
        click(buttons.first());
        return true;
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
        typeOver(QStringLiteral("qiro-export"));
        shoot(QStringLiteral("file-chooser-typed"));
        ASSERT_TRUE(press(QStringLiteral("Save")));
        driven = true;
    });
    const std::optional<QString> path = chooser->chooseFileToSave(
        {QStringLiteral("Exports include tasks."), {QStringLiteral("Kiv export or backup (*.json)")}, documents,
         QStringLiteral("Kiv Export.json")});
    EXPECT_TRUE(driven);
    EXPECT_EQ(path, std::optional<QString>(documents + QStringLiteral("/elsewhere/qiro-export.json")));
}

TEST_F(QuickFileChooserWindow, KeepsTheNameTypedBeforeWalkingToTheFolder) {
    bool driven = false;
    QTimer::singleShot(0, &window, [&] {
        const auto finish = qScopeGuard([&] {
            if (!driven)
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        QQuickItem* name = shown(QStringLiteral("fileNameTextField"));
        ASSERT_NE(name, nullptr) << "no name field: the save chooser did not open";
        // The name first, then the folder: the chooser shows another folder
        // and must not forget the name.
        QList<QQuickItem*> folder;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(folder = itemsTexted(QStringLiteral("elsewhere"))).isEmpty(); },
                                    kPatience));
        click(name);
        typeOver(QStringLiteral("typed-first.json"));
        ASSERT_EQ(name->property("text").toString(), QStringLiteral("typed-first.json"));
        click(folder.first(), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !itemsTexted(QStringLiteral("Earlier Export.json")).isEmpty(); },
                                    kPatience));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return name->property("text").toString() == QLatin1String("typed-first.json"); }, kPatience))
            << "the name field holds \"" << name->property("text").toString().toStdString() << '"';
        shoot(QStringLiteral("file-chooser-walked"));
        ASSERT_TRUE(press(QStringLiteral("Save")));
        driven = true;
    });
    const std::optional<QString> path = chooser->chooseFileToSave(
        {QStringLiteral("Exports include tasks."), {QStringLiteral("Kiv export or backup (*.json)")}, documents,
         QStringLiteral("Kiv Export.json")});
    EXPECT_TRUE(driven);
    EXPECT_EQ(path, std::optional<QString>(documents + QStringLiteral("/elsewhere/typed-first.json")));
}

// By keyboard: the name field is named for a screen reader, and Return in
// it saves under the name typed, as Save does.
TEST_F(QuickFileChooserWindow, ReturnInTheNamedNameFieldSaves) {
    bool driven = false;
    QTimer::singleShot(0, &window, [&] {
        const auto finish = qScopeGuard([&] {
            if (!driven)
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        QQuickItem* name = shown(QStringLiteral("fileNameTextField"));
        ASSERT_NE(name, nullptr) << "no name field: the save chooser did not open";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !itemsTexted(QStringLiteral("elsewhere")).isEmpty(); }, kPatience));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(name);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("File name"));
        click(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasActiveFocus(); }, kPatience));
        typeOver(QStringLiteral("by-keys"));
        driven = true;
        QTest::keyClick(&window, Qt::Key_Return);
        // A chooser that ignored Return would stay open: Escape ends it then.
        QTimer::singleShot(kPatience, &window, [&] {
            if (shown(QStringLiteral("fileNameTextField")))
                QTest::keyClick(&window, Qt::Key_Escape);
        });
    });
    const std::optional<QString> path = chooser->chooseFileToSave(
        {QStringLiteral("Exports include tasks."), {QStringLiteral("Kiv export or backup (*.json)")}, documents,
         QStringLiteral("Kiv Export.json")});
    EXPECT_TRUE(driven);
    EXPECT_EQ(path, std::optional<QString>(documents + QStringLiteral("/by-keys.json")));
}

struct TypedPath {
    const char* name;
    const char* typed;     // typed over the suggested name; "@" is the folder shown, as an absolute path
    const char* expected;  // the path saved to: "~" is the home folder, "@" the folder shown
};

class TypedPathInTheChooser : public QuickFileChooserWindow, public ::testing::WithParamInterface<TypedPath> {
protected:
    QString expand(const char* text, bool tilde) const {
        QString out = QString::fromUtf8(text);
        if (out.startsWith(u'@'))
            return documents + out.mid(1);
        if (tilde && out.startsWith(u'~'))
            return home.path() + out.mid(1);
        return out;
    }
    ScopedEnv homeEnv{"HOME", home.path().toUtf8()};
};

TEST_P(TypedPathInTheChooser, SavesWhereTheWholePathPoints) {
    const QString typed = expand(GetParam().typed, false);
    const QString expected = expand(GetParam().expected, true);
    bool driven = false;
    QTimer::singleShot(0, &window, [&] {
        const auto finish = qScopeGuard([&] {
            if (!driven)
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        QQuickItem* name = shown(QStringLiteral("fileNameTextField"));
        ASSERT_NE(name, nullptr) << "no name field: the save chooser did not open";
        // Settled: its folder listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !itemsTexted(QStringLiteral("elsewhere")).isEmpty(); }, kPatience));
        click(name);
        typeOver(typed);
        // Nothing cuts the text down to its last part while it is typed.
        EXPECT_EQ(name->property("text").toString(), typed);
        shoot(QStringLiteral("file-chooser-path"));
        ASSERT_TRUE(press(QStringLiteral("Save")));
        driven = true;
    });
    const std::optional<QString> path = chooser->chooseFileToSave(
        {QStringLiteral("Exports include tasks."), {QStringLiteral("Kiv export or backup (*.json)")}, documents,
         QStringLiteral("Kiv Export.json")});
    EXPECT_TRUE(driven);
    EXPECT_EQ(path, std::optional<QString>(expected)) << "typed " << typed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TypedPathInTheChooser,
    ::testing::Values(TypedPath{"Absolute", "@/elsewhere/saved.json", "@/elsewhere/saved.json"},
                      TypedPath{"FromHome", "~/Documents/elsewhere/home.json", "~/Documents/elsewhere/home.json"},
                      TypedPath{"FromTheFolderShown", "elsewhere/relative.json", "@/elsewhere/relative.json"},
                      TypedPath{"UpAndDown", "elsewhere/../elsewhere/up", "@/elsewhere/up.json"}),
    [](const ::testing::TestParamInfo<TypedPath>& info) { return std::string(info.param.name); });

struct WindowSize {
    const char* name;
    int width;
    int height;
};

class ChooserInAWindowOf : public QuickFileChooserWindow, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(ChooserInAWindowOf, TakesMostOfTheWindowWithItsTitleAndFilterWhole) {
    window.resize(GetParam().width, GetParam().height);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.width() == GetParam().width; }, kPatience));
    const QString title = QStringLiteral(
        "Exports include tasks, projects, dates, comments and history. Calendar placements are left out when "
        "importing to avoid schedule conflicts.");
    const QString filter = QStringLiteral("Kiv export or Todoist CSV (*.json *.csv *.JSON *.CSV)");
    bool driven = false;
    QTimer::singleShot(0, &window, [&] {
        const auto finish = qScopeGuard([&] {
            QTest::keyClick(&window, Qt::Key_Escape);
            driven = true;
        });
        QQuickItem* label = shown(QStringLiteral("dialogTitleBarLabel"));
        ASSERT_NE(label, nullptr);
        QQuickItem* popup = label;
        while (popup && !popup->inherits("QQuickPopupItem"))
            popup = popup->parentItem();
        ASSERT_NE(popup, nullptr);
        const QRectF box = popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height()));
        // Four fifths of the window, up to a size a person still takes in at a glance.
        EXPECT_GE(box.width(), std::min(0.8 * window.width(), 1040.0) - 1) << "the chooser stays small";
        EXPECT_GE(box.height(), std::min(0.8 * window.height(), 780.0) - 1) << "the chooser stays small";
        EXPECT_GT(box.width(), 600);
        EXPECT_GT(box.height(), 400);
        EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(box)) << "the chooser leaves the window";
        EXPECT_FALSE(label->property("truncated").toBool()) << "the title is cut";
        QQuickItem* combo = nullptr;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!combo && item->isVisible() && item->inherits("QQuickComboBox"))
                combo = item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(popup);
        ASSERT_NE(combo, nullptr);
        auto* text = combo->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(combo->property("displayText").toString(), filter);
        EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 0.5) << "the filter is cut";
        shoot(QStringLiteral("file-chooser-") + QString::fromLatin1(GetParam().name));
    });
    EXPECT_EQ(chooser->chooseFileToOpen({title, {filter}, documents, {}}), std::nullopt);
    EXPECT_TRUE(driven);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChooserInAWindowOf,
                         ::testing::Values(WindowSize{"small", 900, 600}, WindowSize{"large", 1600, 1000}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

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
