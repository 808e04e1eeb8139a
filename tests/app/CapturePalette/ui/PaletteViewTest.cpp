// The capture card over the page and the Search page, in an offscreen window
// over a real model, driven with keys and clicks. With QIRO_SHOTS_DIR set,
// the window is saved as PNGs in light and dark, over 10,000 tasks.

#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Search/Search.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <QRectF>
#include <QUrl>

namespace qiro {
namespace {

using test::findItem;
using test::ModelRig;

constexpr int kPatience = 10000;

// Many tasks over the Inbox and a few projects: a crowded store.
Snapshot crowdedDocument(int count) {
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    const QStringList names{QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Garden")};
    for (int p = 0; p < names.size(); ++p)
        s.projects.append(Project(QUuid::createUuid(), names[p], ProjectColor(p + 1), p + 1, false, false));
    const QStringList words{QStringLiteral("Call"), QStringLiteral("Email"), QStringLiteral("Plan"),
                            QStringLiteral("Buy"),  QStringLiteral("Fix"),   QStringLiteral("Review")};
    const QStringList things{QStringLiteral("the plumber"), QStringLiteral("milk"), QStringLiteral("the quarterly report"),
                             QStringLiteral("seeds"), QStringLiteral("the fence"), QStringLiteral("slides")};
    for (int i = 0; i < count; ++i) {
        const QString title = words[i % words.size()] + u' ' + things[(i / 7) % things.size()] + u' ' +
                              QString::number(i);
        TaskItem t(QUuid::createUuid(), title, i % 5 == 0 ? QStringLiteral("Notes for item %1").arg(i) : QString(),
                   Priority::p4, s.projects[i % s.projects.size()].id, std::nullopt, {}, std::nullopt, Instant{0},
                   i, i);
        s.tasks.append(t);
    }
    return s;
}

ModelRig::Options documentOptions(Snapshot document) {
    ModelRig::Options options;
    options.document = std::move(document);
    return options;
}

class PaletteViewTest : public ::testing::Test {
protected:
    explicit PaletteViewTest(int tasks = 0) : rig(documentOptions(tasks > 0 ? crowdedDocument(tasks) : Snapshot{})) {}

    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
        rig.model->capture()->makeCapturePalette();
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *rig.model);
        QQmlComponent component(engine.get());
        component.setData(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 900
    height: 640
    color: Tokens.pageBg
    PageContent { anchors.fill: parent; focus: true }
    CaptureOverlay { anchors.fill: parent }
})",
                          QUrl(QStringLiteral("qrc:/test/PaletteWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    QQuickItem* find(const QString& name) const { return findItem(window->contentItem(), name); }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), Qt::Key(k), modifiers);
        settle();
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        settle();
    }
    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    bool inputFocused() const {
        QQuickItem* edit = find(QStringLiteral("singleLineEdit"));
        return edit && edit->hasActiveFocus();
    }
    void shootBoth(const QString& name) {
        const QString dir = qEnvironmentVariable("QIRO_SHOTS_DIR");
        Tokens* tokens = qiro::tokens(*engine);
        if (dir.isEmpty() || !tokens)
            return;
        QDir().mkpath(dir);
        for (const bool dark : {false, true}) {
            tokens->setDark(dark);
            settle();
            QTest::qWait(250);  // the overlay's fade
            window->grabWindow().save(dir + u'/' + name + (dark ? u"-dark.png"_qs : u"-light.png"_qs));
        }
        tokens->setDark(false);
        settle();
    }

    ModelRig rig;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

// MARK: Capture card

TEST_F(PaletteViewTest, TheHotKeyShowsTheCardAndEnterAdds) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    QQuickItem* overlay = find(QStringLiteral("captureOverlay"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isEnabled());
    EXPECT_FALSE(inputFocused()) << "a hidden card refuses focus";
    EXPECT_EQ(find(QStringLiteral("capturePaletteCard")), nullptr) << "the card is made on first use";

    rig.model->capture()->presentCapturePanel();
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputFocused(); }, kPatience));
    QQuickItem* card = find(QStringLiteral("capturePaletteCard"));
    ASSERT_NE(card, nullptr);
    const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_NEAR(box.top(), 96, 0.5);
    EXPECT_NEAR(box.width(), 560, 0.5);
    EXPECT_NEAR(box.center().x(), 450, 1);
    // The empty line on Today already shows today's date, and the key hint.
    QQuickItem* hintText = find(QStringLiteral("captureHint"));
    ASSERT_NE(hintText, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hintText->isVisible(); }, kPatience))
        << find(QStringLiteral("captureMessage"))->property("text").toString().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* date = findItem(card, QStringLiteral("chip.date"));  // not the page's own chips
            return date && date->isVisible();
        },
        kPatience));

    type(QStringLiteral("Call mom tomorrow p1 @phone"));
    CommandPaletteModel* palette = rig.model->capture()->palette();
    EXPECT_EQ(palette->text(), QStringLiteral("Call mom tomorrow p1 @phone"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(card, QStringLiteral("chip.priority"))->isVisible(); },
                                kPatience));
    EXPECT_TRUE(findItem(card, QStringLiteral("chip.label"))->isVisible());
    EXPECT_FALSE(palette->property("tokens").toList().isEmpty());
    shootBoth(QStringLiteral("capture-typed"));

    key(Qt::Key_Return);
    EXPECT_FALSE(rig.model->capture()->capturePanelPresented());
    ASSERT_EQ(rig.store->snapshot().tasks.size(), 1);
    const TaskItem added = rig.store->snapshot().tasks.first();
    EXPECT_EQ(added.content(), QStringLiteral("Call mom"));
    EXPECT_EQ(added.priority(), Priority::p1);
    ASSERT_TRUE(rig.model->undoToasts()->undoToast());
    EXPECT_EQ(rig.model->undoToasts()->undoToast()->text, QStringLiteral("Added to Inbox"));
    EXPECT_FALSE(inputFocused()) << "the closed card lets the focus go";
}

TEST_F(PaletteViewTest, EscapeGivesTheCommandBarItsWordsBack) {
    rig.model->capture()->openPalette();
    rig.model->capture()->palette()->setText(QStringLiteral("what is due today"));
    rig.model->capture()->presentCapturePanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputFocused(); }, kPatience));
    type(QStringLiteral("Half a thought"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(rig.model->capture()->capturePanelPresented());
    EXPECT_EQ(rig.model->capture()->palette()->text(), QStringLiteral("what is due today"));
    EXPECT_TRUE(rig.store->snapshot().tasks.isEmpty());

    // A click on the scrim closes the card as well.
    rig.model->capture()->presentCapturePanel();
    QQuickItem* overlay = find(QStringLiteral("captureOverlay"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->opacity() >= 1; }, kPatience));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 600));
    settle();
    EXPECT_FALSE(rig.model->capture()->capturePanelPresented());
}

TEST_F(PaletteViewTest, NotesReplaceTheKeyHint) {
    rig.model->capture()->presentCapturePanel();
    QQuickItem* overlay = find(QStringLiteral("captureOverlay"));
    ASSERT_NE(overlay, nullptr);
    // The card's texts count as shown only once the overlay has faded in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputFocused() && overlay->opacity() >= 1; }, kPatience));
    type(QStringLiteral("Pay rent remind 30 min before"));
    QQuickItem* message = find(QStringLiteral("captureMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("30 min before rings only once the task has a due time."));
    EXPECT_FALSE(find(QStringLiteral("captureHint"))->isVisible());

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("tomorrow p2"));
    key(Qt::Key_Return);
    EXPECT_TRUE(rig.model->capture()->capturePanelPresented());
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself."));
    QQuickItem* choices = find(QStringLiteral("taskInputChoices"));
    if (choices && choices->isVisible())
        EXPECT_FALSE(choices->mapRectToScene(QRectF(0, 0, choices->width(), choices->height()))
                         .intersects(message->mapRectToScene(QRectF(0, 0, message->width(), message->height()))))
            << "beside the open suggestions";
    else
        EXPECT_LE(message->height(), 2 * message->property("font").value<QFont>().pixelSize() * 1.5)
            << "at most two lines";
    shootBoth(QStringLiteral("capture-note"));
}

// A note shown while the suggestions are open sits beside them, whole,
// never under them.
TEST_F(PaletteViewTest, ANoteStaysInSightBesideTheSuggestions) {
    rig.store->addProject(QStringLiteral("Work"), ProjectColor::blue);
    rig.store->addProject(QStringLiteral("Home"), ProjectColor::sage);
    rig.store->addTask(QStringLiteral("Labelled"), rig.store->inbox().id, std::nullopt, Priority::p4,
                       {QStringLiteral("phone"), QStringLiteral("errand")});
    const char* const lines[] = {"Pay rent remind 30 min before #", "Pay rent remind 30 min before @"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        rig.model->capture()->presentCapturePanel();
        QQuickItem* overlay = find(QStringLiteral("captureOverlay"));
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inputFocused() && overlay->opacity() >= 1; }, kPatience));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QString::fromLatin1(line));
        QQuickItem* choices = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            choices = find(QStringLiteral("taskInputChoices"));
            return choices && choices->isVisible();
        }, kPatience)) << "the suggestions are open";
        QQuickItem* message = find(QStringLiteral("captureMessage"));
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(message->isVisible());
        EXPECT_EQ(message->property("text").toString(),
                  QStringLiteral("30 min before rings only once the task has a due time."));
        settle();
        const QRectF list = choices->mapRectToScene(QRectF(0, 0, choices->width(), choices->height()));
        const QRectF note = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
        EXPECT_FALSE(list.intersects(note)) << "the note lies under the suggestions";
        EXPECT_FALSE(message->property("truncated").toBool()) << "the note is cut";
        QQuickItem* card = find(QStringLiteral("capturePaletteCard"));
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).contains(note))
            << "the note is inside the card";
        shootBoth(QStringLiteral("capture-note-beside-suggestions"));
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.model->capture()->capturePanelPresented(); }, kPatience));
    }
}

// MARK: Search page

class SearchViewTest : public PaletteViewTest {};

TEST_F(SearchViewTest, TypingSearchesAndReturnOpensTheFirstHit) {
    const QUuid workshop = rig.addProject(QStringLiteral("Workshop"));
    const QUuid milk = rig.addTask(QStringLiteral("Buy milk"));
    const QUuid done = rig.addTask(QStringLiteral("Buy old milk"));
    rig.store->complete(done);
    rig.model->search()->focus();
    settle();
    QQuickItem* field = find(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find(QStringLiteral("searchEmptyState"))->property("title") == u"Find a task or project"_qs; },
        kPatience));

    type(QStringLiteral("milk"));
    EXPECT_EQ(rig.model->search()->query(), QStringLiteral("milk"));
    // The search runs behind the typing: wait for the whole word's answer.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return find(QStringLiteral("searchResult")) && find(QStringLiteral("searchCount"))->property("text") == u"1 result"_qs;
    }, kPatience));

    // "Search completed tasks" widens the search; typing narrows it again.
    QQuickItem* more = find(QStringLiteral("searchCompletedButton"));
    ASSERT_NE(more, nullptr);
    click(more);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find(QStringLiteral("searchCount"))->property("text") == u"2 results"_qs; }, kPatience));
    field->forceActiveFocus();
    type(QStringLiteral(" "));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find(QStringLiteral("searchCount"))->property("text") == u"1 result"_qs; }, kPatience));

    key(Qt::Key_Return);
    EXPECT_EQ(rig.model->sidePane()->openTask(), milk);
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::search));

    // A change of the data refreshes the list without typing.
    rig.addTask(QStringLiteral("Milk the goat"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find(QStringLiteral("searchCount"))->property("text") == u"2 results"_qs; }, kPatience));

    // Clear, type a project's name, Return: its page shows.
    click(find(QStringLiteral("searchClear")));
    EXPECT_EQ(rig.model->search()->query(), QString());
    EXPECT_TRUE(field->hasActiveFocus());
    type(QStringLiteral("workshop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("searchResult")) != nullptr; }, kPatience));
    key(Qt::Key_Return);
    EXPECT_EQ(rig.model->page()->destination(), Destination::project(workshop));
}

TEST_F(SearchViewTest, TheQueryOutlivesThePage) {
    rig.addTask(QStringLiteral("Buy milk"));
    rig.model->search()->focus();
    settle();
    type(QStringLiteral("milk"));
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    settle();
    EXPECT_EQ(find(QStringLiteral("searchPage")), nullptr);
    rig.model->search()->focus();
    settle();
    QQuickItem* field = find(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("milk"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("searchResult")) != nullptr; }, kPatience));
}

// MARK: Screenshots over a crowded store

class CrowdedPaletteTest : public PaletteViewTest {
protected:
    CrowdedPaletteTest() : PaletteViewTest(10000) {}
};

TEST_F(CrowdedPaletteTest, ScreensOverTenThousandTasks) {
    ASSERT_EQ(rig.store->snapshot().tasks.size(), 10000);
    rig.model->search()->focus();
    settle();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find(QStringLiteral("searchEmptyState"))->property("title") == u"Find a task or project"_qs; },
        kPatience));
    shootBoth(QStringLiteral("search-empty"));
    type(QStringLiteral("fence"));
    // The search runs behind the typing: wait for the whole word's answer, not the first letters'.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* count = find(QStringLiteral("searchCount"));
        return find(QStringLiteral("searchResult")) && count &&
               count->property("text").toString() == QStringLiteral("1,666 results");
    }, kPatience)) << (find(QStringLiteral("searchCount")) ? find(QStringLiteral("searchCount"))->property("text").toString().toStdString() : "");
    shootBoth(QStringLiteral("search-results"));
    type(QStringLiteral("zzz"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find(QStringLiteral("searchEmptyState"))->property("title") == u"No results"_qs; }, kPatience));
    shootBoth(QStringLiteral("search-none"));

    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    settle();
    rig.model->capture()->presentCapturePanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputFocused(); }, kPatience));
    type(QStringLiteral("Plan the garden party friday 3pm #Garden p2 @outside for 90 min"));
    shootBoth(QStringLiteral("capture-crowded"));
    key(Qt::Key_Return);
    EXPECT_EQ(rig.store->snapshot().tasks.size(), 10001);
}

}  // namespace
}  // namespace qiro
