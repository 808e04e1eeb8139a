// Qt Quick Dialogs' own folder chooser, as the calendar's "Choose calendar
// folder…" uses it where the desktop runs no portal: it opens over the window
// the request names and in the folder asked for, and "Choose" gives the
// folder the owner walked into, not the subfolder the chooser highlights
// there by itself. The calendar files in a folder are listed beside its
// subfolders, for the owner to see.

#include "app/support/AppTestSupport.h"

#include "Qiro/Platform/FileChooser.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test {
namespace {

constexpr int kFolderPatience = 20000;

class QuickFolderChooser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        calendars = home.filePath(QStringLiteral("Calendars"));
        // The folder to choose holds event files and a subfolder of its own.
        ASSERT_TRUE(QDir().mkpath(calendars + QStringLiteral("/Work/archive")));
        QFile event(calendars + QStringLiteral("/Work/standup.ics"));
        ASSERT_TRUE(event.open(QIODevice::WriteOnly));
        event.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        event.close();
        QFile other(calendars + QStringLiteral("/Work/notes.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();
        main.resize(1000, 700);
        main.show();
        settings.resize(700, 600);
        settings.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        chooser = FileChooser::createDefault(design.engine, [this] { return &main; });
    }

    static QQuickItem* rootOf(QQuickWindow& window) {
        return window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem();
    }
    // The visible buttons texted `text` and the chooser's rows of that name.
    static QList<QQuickItem*> itemsTexted(QQuickWindow& window, const QString& text) {
        QList<QQuickItem*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            const bool button = item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
            const bool row = item->objectName().startsWith(QLatin1String("folderDialogDelegate")) &&
                             item->property("file").toUrl().fileName() == text;
            if (button || row)
                found << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(rootOf(window));
        return found;
    }
    static void click(QQuickWindow& window, QQuickItem* item, bool twice = false) {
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
            settings.grabWindow().save(folder + u'/' + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        }
        design->setDark(false);
    }

    QTemporaryDir home;
    QString calendars;
    DesignEngine design;
    QQuickWindow main;
    QQuickWindow settings;
    std::unique_ptr<FileChooser> chooser;
};

TEST_F(QuickFolderChooser, ChoosesTheFolderWalkedIntoOverTheWindowAsked) {
    bool driven = false;
    bool overSettings = false;
    bool overMain = true;
    QTimer::singleShot(0, &settings, [&] {
        // A failed step still ends the chooser, over whichever window it opened.
        const auto finish = qScopeGuard([&] {
            if (driven)
                return;
            for (QQuickWindow* window : {&settings, &main}) {
                QList<QQuickItem*> cancel = itemsTexted(*window, QStringLiteral("Cancel"));
                if (!cancel.isEmpty())
                    click(*window, cancel.first());
            }
        });
        QList<QQuickItem*> work;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(work = itemsTexted(settings, QStringLiteral("Work"))).isEmpty(); },
                                    kFolderPatience))
            << "the chooser did not open over Settings in the folder asked for";
        overSettings = true;
        overMain = !itemsTexted(main, QStringLiteral("Work")).isEmpty();
        click(settings, work.first(), true);
        // Inside, the chooser highlights the first subfolder on its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !itemsTexted(settings, QStringLiteral("archive")).isEmpty(); },
                                    kFolderPatience));
        // The calendar files the filter names are listed, dimmed and not to
        // be walked into; other files are not.
        QList<QQuickItem*> ics;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(ics = itemsTexted(settings, QStringLiteral("standup.ics"))).isEmpty(); },
                                    kFolderPatience))
            << "no .ics file listed";
        EXPECT_FALSE(ics.first()->isEnabled()) << "a file row takes clicks";
        EXPECT_TRUE(itemsTexted(settings, QStringLiteral("notes.txt")).isEmpty()) << "a file the filter leaves out";
        click(settings, ics.first(), true);
        QTest::qWait(100);
        shoot(QStringLiteral("calendar-folder-chooser"));
        const QList<QQuickItem*> choose = itemsTexted(settings, QStringLiteral("Choose"));
        ASSERT_FALSE(choose.isEmpty());
        click(settings, choose.first());
        driven = true;
    });
    FileChooser::Request request{QStringLiteral("Choose your calendar folder"),
                                 {QStringLiteral("Calendar files (*.ics *.ICS)")}, calendars, {}};
    request.over = &settings;
    const std::optional<QString> path = chooser->chooseFolder(request);
    EXPECT_TRUE(driven);
    EXPECT_TRUE(overSettings);
    EXPECT_FALSE(overMain) << "the chooser opened over the main window";
    EXPECT_EQ(path, std::optional<QString>(calendars + QStringLiteral("/Work")));
}

}  // namespace
}  // namespace qiro::test
