// Talk as a new owner meets it: no model connected, a large store, and the
// line typed in the command bar answered by Qiro itself. The real qiro
// program on the journeys' X server, driven by real keys, checked in the
// store file and on screen.

#include "JourneyFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <random>

namespace qiro::e2e::talk {
namespace {

const QString kInboxID = QStringLiteral("00000000-0000-4000-8000-000000000001");

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class TalkJourneys : public JourneyFixture {
protected:
    // A store of `count` tasks in 60 projects, Home among them, written as
    // the older JSON store that Qiro takes in on its first start; and the
    // view preferences of an owner who has been here before.
    void largeStore(int count) {
        const QString folder = scratchPath() + QStringLiteral("/store");
        ASSERT_TRUE(QDir().mkpath(folder));
        QJsonArray projects;
        const auto project = [&](const QString& id, const QString& name, double order, bool inbox) {
            projects.append(QJsonObject{{QStringLiteral("id"), id},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("color"), QStringLiteral("blue")},
                                        {QStringLiteral("childOrder"), order},
                                        {QStringLiteral("isInbox"), inbox},
                                        {QStringLiteral("isFavorite"), false}});
        };
        project(kInboxID, QStringLiteral("Inbox"), 0, true);
        project(uuidText(QUuid::createUuid()), QStringLiteral("Home"), 1, false);
        QStringList ids{kInboxID};
        for (int p = 0; p < 58; ++p) {
            const QString id = uuidText(QUuid::createUuid());
            project(id, QStringLiteral("Area %1").arg(p), p + 2, false);
            ids << id;
        }
        static const char* const words[] = {"call", "email", "review", "plan", "buy", "bread", "report",
                                            "garden", "water", "plants", "dentist", "book", "flight", "hotel",
                                            "invoice", "send", "draft", "kitchen", "clean", "laundry", "gym",
                                            "read", "pay", "rent", "doctor", "school", "update", "gift"};
        std::mt19937 rng(20260509);
        QJsonArray tasks;
        for (int i = 0; i < count; ++i) {
            QStringList title;
            for (int w = 2 + int(rng() % 5); w > 0; --w)
                title << QString::fromLatin1(words[rng() % std::size(words)]);
            tasks.append(QJsonObject{{QStringLiteral("id"), uuidText(QUuid::createUuid())},
                                     {QStringLiteral("content"), title.join(u' ')},
                                     {QStringLiteral("projectID"), ids.at(qsizetype(rng() % ids.size()))},
                                     {QStringLiteral("createdAt"), 790000000.0 + i},
                                     {QStringLiteral("childOrder"), double(i)},
                                     {QStringLiteral("dayOrder"), double(i)}});
        }
        QFile store(folder + QStringLiteral("/store.json"));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                              {QStringLiteral("projects"), projects},
                                              {QStringLiteral("tasks"), tasks}})
                        .toJson(QJsonDocument::Compact));
        QFile views(folder + QStringLiteral("/store.views.json"));
        ASSERT_TRUE(views.open(QIODevice::WriteOnly));
        views.write("{}");
    }

    // The project a stored task is in, by the task's title.
    QString projectOf(const QString& title) {
        return store()
            .value(QStringLiteral("SELECT p.name FROM task t JOIN project p ON p.id = t.project_id WHERE t.content = ?"),
                   {title})
            .toString();
    }
};

// "add milk to Home" with no model, on 10,000 tasks: Qiro answers at once,
// keeps drawing and taking input, and milk is stored in Home, not as
// "milk to Home" in the Inbox.
TEST_F(TalkJourneys, AddMilkToHomeOnALargeStoreWithoutAModel) {
    largeStore(10'000);
    start();
    waitForStore([](const StoreFile& s) { return s.taskCount() == 10'000; }, QStringLiteral("the 10,000 tasks taken in"),
                 60'000);
    // Ctrl+K opens the bar with its field taking the keyboard.
    key("k", {"Control_L"});
    find([](const Element& e) { return e.name == QLatin1String("Talk to Kiv input"); },
         QStringLiteral("the command bar's field"));
    desktop().type(QStringLiteral("add milk to Home"));
    key("Return");

    // The reply shows while the window goes on drawing: a page asked for
    // right after it comes up too.
    find([](const Element& e) {
        return e.role == QLatin1String("list item") && e.name.startsWith(QLatin1String("milk.")) &&
               e.name.contains(QLatin1String("Home"));
    }, QStringLiteral("the reply's row of milk in Home"));
    shoot(QStringLiteral("talk-added-milk"));
    waitForStore([&](const StoreFile&) { return projectOf(QStringLiteral("milk")) == QLatin1String("Home"); },
                 QStringLiteral("milk in Home"));
    EXPECT_EQ(store().value(QStringLiteral("SELECT count(*) FROM task WHERE content LIKE 'milk to%'")).toInt(), 0)
        << "the project's words are not part of the title";
    key("Escape");
    key("2", {"Control_L"});
    find(QStringLiteral("heading"), QStringLiteral("Today"));
    expectAlive(QStringLiteral("the local reply"));

    quitAndRestart();
    EXPECT_EQ(projectOf(QStringLiteral("milk")), QStringLiteral("Home"));
    EXPECT_EQ(store().taskCount(), 10'001);
}

}  // namespace
}  // namespace qiro::e2e::talk
