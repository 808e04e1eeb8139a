// The settings page in the shell's settings window: the toggles and the
// minutes field write through the model; the brief pane with a proposal and
// the connection cards in pictures.

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Settings/SettingsPage.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

// QTest::keyClicks takes widgets only: one key click per character.
void typeInto(QWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}


class SettingsViewTest : public test::ShellFixture {
protected:
    std::unique_ptr<AppShell> shell;
    QQuickWindow* settings = nullptr;

    void SetUp() override {
        returningUser();
        shell = makeShell();
        shell->start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
        shell->showSettings();
        settings = shell->settingsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        settings->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    }
    QQuickItem* item(const QString& name) { return test::findItem(settings->contentItem(), name); }
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        QQuickItem* page = item(QStringLiteral("settingsView"));
        // Bring it into view first.
        const QPointF inPage = target->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        page->setProperty("contentY", std::max(0.0, inPage.y() - 40));
        QCoreApplication::processEvents();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(settings, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    const ReminderSettings& reminders() { return shell->store()->snapshot().reminderSettings; }
    QString textOf(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // With QIRO_SHOTS_DIR set, the settings window in light and dark, the
    // calendar row at the top.
    void shootSettings(const QString& name) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        Tokens* tokens = shell->tokens();
        if (folder.isEmpty() || !tokens)
            return;
        QQuickItem* page = item(QStringLiteral("settingsView"));
        QQuickItem* row = item(QStringLiteral("settings.calendar"));
        const QPointF inPage = row->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        page->setProperty("contentY", std::max(0.0, inPage.y() - 60));
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        const bool wasDark = tokens->dark();
        for (const bool dark : {false, true}) {
            tokens->setDark(dark);
            QTest::qWait(30);
            settings->grabWindow().save(folder + u'/' + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        }
        tokens->setDark(wasDark);
    }
    CalendarIntegration& calendar() { return *shell->model()->dayPlanner()->calendar(); }
};

TEST_F(SettingsViewTest, MinutesFieldTogglesAndTheirStoredValues) {
    QQuickItem* minutes = item(QStringLiteral("settings.minutes"));
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->property("text").toString(), QStringLiteral("30"));
    click(minutes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return minutes->hasActiveFocus(); }));
    QTest::keyClick(settings, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(minutes->property("selectedText").toString(), QStringLiteral("30"));
    // The value changing underneath (Kiv, another window) leaves the owner's edit alone.
    const quint64 before = shell->model()->rows()->rowRevision();
    shell->store()->setDefaultReminder(true, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->model()->rows()->rowRevision() != before; }));
    EXPECT_EQ(minutes->property("selectedText").toString(), QStringLiteral("30"));
    typeInto(settings, QStringLiteral("-5"));
    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_EQ(reminders().minutesBefore, 0);
    EXPECT_EQ(minutes->property("text").toString(), QStringLiteral("0"));

    QTest::keyClick(settings, Qt::Key_A, Qt::ControlModifier);
    typeInto(settings, QStringLiteral("45"));
    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_EQ(reminders().minutesBefore, 45);
    QTest::keyClick(settings, Qt::Key_A, Qt::ControlModifier);
    typeInto(settings, QStringLiteral("abc"));
    QQuickItem* reset = item(QStringLiteral("settings.resetSubtasks"));
    click(reset);  // focus leaves the field: its letters give way to the stored number
    EXPECT_EQ(minutes->property("text").toString(), QStringLiteral("45"));
    EXPECT_EQ(reminders().minutesBefore, 45);
    EXPECT_FALSE(shell->store()->snapshot().resetSubtasks);

    click(item(QStringLiteral("settings.reminders")));
    EXPECT_FALSE(reminders().isEnabled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !minutes->isEnabled(); }));
    EXPECT_EQ(minutes->property("text").toString(), QStringLiteral("45"));
}

// Leaving the field without typing keeps a value changed underneath (it is not
// written back over with the number the field showed).
TEST_F(SettingsViewTest, LeavingTheMinutesUntouchedKeepsAValueChangedUnderneath) {
    QQuickItem* minutes = item(QStringLiteral("settings.minutes"));
    ASSERT_NE(minutes, nullptr);
    click(minutes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return minutes->hasActiveFocus(); }));
    const quint64 before = shell->model()->rows()->rowRevision();
    shell->store()->setDefaultReminder(true, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->model()->rows()->rowRevision() != before; }));
    click(item(QStringLiteral("settings.resetSubtasks")));
    ASSERT_FALSE(minutes->hasActiveFocus());
    EXPECT_EQ(reminders().minutesBefore, 50);
    EXPECT_EQ(minutes->property("text").toString(), QStringLiteral("50"));
}

TEST_F(SettingsViewTest, TheCardsAndTheAccessSectionArePlaced) {
    QQuickItem* cards = item(QStringLiteral("settingsConnectionCards"));
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->isVisible());
    EXPECT_NE(item(QStringLiteral("talkInstructionsCard")), nullptr);
    EXPECT_NE(item(QStringLiteral("accessSection")), nullptr);
    // ChatGPT's card says what the connection panel's sign-in button says.
    QQuickItem* chatGPT = item(QStringLiteral("connectionStatus1"));
    ASSERT_NE(chatGPT, nullptr);
    EXPECT_EQ(chatGPT->property("text").toString(),
              QStringLiteral("Not available in Kiv. OpenAI limits this to selected apps."));
}

TEST_F(SettingsViewTest, TheInstructionCardEditsAndReportsTheVoiceFile) {
    AppModel& model = *shell->model();
    QStringList opened;
    model.settings()->setLocalFileOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    const std::optional<QString> views = model.preferences()->file();
    ASSERT_TRUE(views);
    const QString voice = TalkInstructions::voiceFileFor(*views);

    // It is one of the connection group's cards: the same width and shape.
    QQuickItem* card = item(QStringLiteral("talkInstructionsCard"));
    QQuickItem* router = item(QStringLiteral("connectionStatus0"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(router, nullptr);
    QQuickItem* routerCard = router;
    while (routerCard && routerCard->property("radius").isNull())
        routerCard = routerCard->parentItem();
    ASSERT_NE(routerCard, nullptr);
    EXPECT_EQ(card->width(), routerCard->width());
    EXPECT_EQ(card->property("radius"), routerCard->property("radius"));
    EXPECT_EQ(card->property("color"), routerCard->property("color"));
    for (const bool dark : {false, true}) {
        tokens(*shell->engine())->setDark(dark);
        QCoreApplication::processEvents();
        click(card);  // scrolls it into view; a click on the card itself does nothing
        test::saveWindowShot(*settings, dark ? QStringLiteral("settings-cards-dark") : QStringLiteral("settings-cards-light"));
    }
    tokens(*shell->engine())->setDark(false);
    EXPECT_TRUE(opened.isEmpty());

    click(item(QStringLiteral("talkInstructionsEdit")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{voice});
    EXPECT_TRUE(QFile::exists(voice)) << "made with the default voice first";

    // A file no request would accept is not opened: the file-error dialog says why.
    {
        QFile file(voice);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(32'001, 'a'));
    }
    test::DialogDriver dialogs(*shell->engine());
    dialogs.answers.push_back(0);
    click(item(QStringLiteral("talkInstructionsEdit")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.shown.first().title, QStringLiteral("Couldn't complete the file operation"));
    EXPECT_EQ(dialogs.shown.first().buttons, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(opened.size(), 1);

    click(item(QStringLiteral("talkInstructionsReset")));
    QFile file(voice);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), TalkInstructions::defaultVoiceText());
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(SettingsViewTest, TheBriefPaneWithAProposalInPictures) {
    AppModel& model = *shell->model();
    const Project project = shell->store()->addProject(QStringLiteral("Garden"), ProjectColor::sage);
    shell->store()->setBrief(QStringLiteral("## How to work\nWater in the morning.\n- Use the rain barrel\n"), project.id);
    model.sidePane()->openBrief(idText(project.id));
    model.briefs()->takeBriefProposal(BriefEdit{QStringLiteral("You said evenings suit you better."),
                                                QStringLiteral("Water in the morning."),
                                                QStringLiteral("Water in the evening."), {}});
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("briefEditCard")) != nullptr; }));
    QQuickItem* card = findItem(*window, QStringLiteral("briefEditCard"));
    EXPECT_TRUE(card->isVisible());
    shoot(*shell, QStringLiteral("brief-pane"));
    QQuickItem* accept = findItem(*window, QStringLiteral("briefEditAccept"));
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->property("title").toString(), QStringLiteral("Change"));
    // The pane slides in: click once the button has come to rest.
    QPointF centre(-1, -1);
    int stillSamples = 0;  // over several frames, not between two
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QPointF now = accept->mapToScene(QPointF(accept->width() / 2, accept->height() / 2));
        stillSamples = now == centre ? stillSamples + 1 : 0;
        centre = now;
        return stillSamples >= 6;
    }));
    window->requestActivate();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shell->store()->project(project.id)->brief->contains(QStringLiteral("evening"));
    }));
    QQuickItem* text = findItem(*window, QStringLiteral("briefTextEdit"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->property("text").toString().contains(QStringLiteral("Water in the evening.")));
    // Undo in the field returns the text before the accepted edit.
    QMetaObject::invokeMethod(text, "undo");
    EXPECT_TRUE(text->property("text").toString().contains(QStringLiteral("Water in the morning.")));
}

// The open brief's title line follows a rename of its project.
TEST_F(SettingsViewTest, TheBriefPaneFollowsARenameOfItsProject) {
    AppModel& model = *shell->model();
    const Project project = shell->store()->addProject(QStringLiteral("Garden"), ProjectColor::sage);
    model.sidePane()->openBrief(idText(project.id));
    QQuickWindow* window = shell->mainWindow();
    QQuickItem* topLine = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (topLine = findItem(*window, QStringLiteral("briefTopLine"))) != nullptr; }));
    EXPECT_EQ(topLine->property("title").toString(), QStringLiteral("Garden \u00B7 Brief"));
    model.sidebar()->renameProject(project.id, QStringLiteral("Yard"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return topLine->property("title").toString() == QStringLiteral("Yard \u00B7 Brief"); }))
        << topLine->property("title").toString().toStdString();
}

// With a store folder of its own (QIRO_STORE) the calendar is left alone for
// the run: its row says so and its switch and folder button rest.
TEST_F(SettingsViewTest, TheCalendarRowSaysWhyItRestsWithAStoreOfItsOwn) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }));
    const QString why = QStringLiteral("Calendar events are off while Qiro uses the store folder set by QIRO_STORE.");
    QQuickItem* toggle = item(QStringLiteral("settings.calendar"));
    QQuickItem* choose = item(QStringLiteral("settings.calendarFolder"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(QStringLiteral("settings.calendarStatus")) == why; }))
        << textOf(QStringLiteral("settings.calendarStatus")).toStdString();
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("settings.calendarRefresh"))->isEnabled());
    click(toggle);
    click(choose);
    QTest::qWait(50);
    EXPECT_FALSE(calendar().enabled());
    EXPECT_TRUE(fakes.files->folders.isEmpty());
    EXPECT_EQ(textOf(QStringLiteral("settings.calendarStatus")), why);
    shootSettings(QStringLiteral("settings-calendar-unavailable"));
}

// With the owner's own store: the chooser opens over Settings in the folder
// the events come from, and Settings shows the folder in use.
TEST_F(SettingsViewTest, TheCalendarFolderChooserOpensOverSettingsWhereTheEventsComeFrom) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }));
    const QString home = scratch.filePath(QStringLiteral("calendars/home"));
    const QString work = scratch.filePath(QStringLiteral("calendars/work"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(work));
    QSettings().setValue(QStringLiteral("calendar/folder"), home);
    shell->steps().attachCalendar();  // as a launch on the owner's own store does

    click(item(QStringLiteral("settings.calendar")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar().enabled() && !calendar().loading(); }));
    EXPECT_TRUE(item(QStringLiteral("settings.calendarFolderText"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("settings.calendarFolderText")),
              QStringLiteral("Folder: ") + QDir::toNativeSeparators(home));

    fakes.files->answers << work;
    click(item(QStringLiteral("settings.calendarFolder")));
    ASSERT_EQ(fakes.files->folders.size(), 1);
    EXPECT_EQ(fakes.files->folders.first().folder, home) << "it starts where the events come from";
    EXPECT_EQ(fakes.files->folders.first().over, settings) << "it opens over Settings";
    EXPECT_EQ(fakes.files->folders.first().nameFilters, QStringList{QStringLiteral("Calendar files (*.ics *.ICS)")})
        << "it lists the calendar files beside the folders";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return textOf(QStringLiteral("settings.calendarFolderText")) == QStringLiteral("Folder: ") + QDir::toNativeSeparators(work);
    })) << textOf(QStringLiteral("settings.calendarFolderText")).toStdString();
    EXPECT_EQ(QSettings().value(QStringLiteral("calendar/folder")).toString(), work);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return textOf(QStringLiteral("settings.calendarStatus")) == QLatin1String("No calendar events today.");
    })) << textOf(QStringLiteral("settings.calendarStatus")).toStdString();
    shootSettings(QStringLiteral("settings-calendar-folder"));
}

}  // namespace
}  // namespace qiro
