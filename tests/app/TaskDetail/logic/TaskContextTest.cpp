// What Kiv reads about one task, compiled from the store, and the reads line
// and description hints made from it (the view model the detail binds to).

#include "app/support/ModelRig.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "Qiro/TaskDetail/TaskContextModel.h"
#include "Qiro/TaskChat/UsedReceipt.h"
#include "Qiro/TaskDetail/UsedReceiptModel.h"
#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <QLocale>

#include <gtest/gtest.h>
#include <QVariantMap>
#include <QVariant>

namespace qiro {
namespace {

using test::ModelRig;

class TaskContextTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    ModelRig rig{test::ownHandoffStateOptions(test::listPageOptions())};
    Store& store = *rig.store;
    AppModel& model = *rig.model;

    QUuid homeTask(const QString& description, const QString& brief = QStringLiteral("I prefer mornings")) {
        const QUuid home = rig.addProject(QStringLiteral("Home"));
        store.setBrief(brief, home);
        return rig.addTask(QStringLiteral("Fix the tap"), [&](TaskItem& t) {
            t.setProjectID(home);
            t.setDescription(description);
        });
    }
    static QStringList names(const KivContext& context) {
        QStringList out;
        for (const auto& layer : context.layers)
            out << layer.name;
        return out;
    }
    void giveToKiv(const QUuid& task) {
        model.rows()->handoffState().setDraft(task, HandoffDraft(QString(), QString(), 0));
    }
};

TEST_F(TaskContextTest, LayersFollowTheStoreInOrder) {
    store.setAboutMe(QStringLiteral("I work from home."));
    const QUuid inboxTask = rig.addTask(QStringLiteral("Call Ana"), [](TaskItem& t) {
        t.setDescription(QStringLiteral("About the lease"));
    });
    EXPECT_EQ(names(compileTaskContext(model.store(), rig.task(inboxTask))),
              (QStringList{QStringLiteral("About me"), QStringLiteral("Description")}))
        << "the inbox has no brief";

    const QUuid home = homeTask(QStringLiteral("Washer is worn"));
    EXPECT_EQ(names(compileTaskContext(model.store(), rig.task(home))),
              (QStringList{QStringLiteral("About me"), QStringLiteral("Home brief"), QStringLiteral("Description")}));

    // No cache: the next call sees the edit.
    store.setAboutMe(QString());
    store.update(home, [](TaskItem& t) { t.setDescription(QStringLiteral(" \n \n")); });
    EXPECT_EQ(names(compileTaskContext(model.store(), rig.task(home))), (QStringList{QStringLiteral("Home brief")}));

    const QUuid bare = rig.addProject(QStringLiteral("Bare"));
    const QUuid inBare = rig.addTask(QStringLiteral("Nothing"), [&](TaskItem& t) { t.setProjectID(bare); });
    EXPECT_TRUE(compileTaskContext(model.store(), rig.task(inBare)).layers.isEmpty()) << "a project without a brief";
}

TEST_F(TaskContextTest, CarriageReturnsDoNotChangeWhatIsRead) {
    const QUuid a = homeTask(QStringLiteral("line one\r\nline two"));
    const QUuid b = rig.addTask(QStringLiteral("Twin"), [](TaskItem& t) { t.setDescription(QStringLiteral("line one\nline two")); });
    const auto la = compileTaskContext(model.store(), rig.task(a)).layer(KivContext::Kind::notes);
    const auto lb = compileTaskContext(model.store(), rig.task(b)).layer(KivContext::Kind::notes);
    ASSERT_TRUE(la && lb);
    EXPECT_EQ(la->text, QStringLiteral("line one\nline two"));
    EXPECT_EQ(la->fingerprint, lb->fingerprint);
    EXPECT_EQ(la->characters, 17);
}

TEST_F(TaskContextTest, Wordings) {
    EXPECT_EQ(readLimitText(8000), QStringLiteral("Kiv reads the first 8,000 characters"));
    EXPECT_EQ(readLimitText(500), QStringLiteral("Kiv reads the first 500 characters"));
    EXPECT_EQ(differenceText(ContextDifference{KivContext::Kind::brief, QStringLiteral("Home brief"),
                                               QStringLiteral("Mornings only")},
                             QStringLiteral("This task")),
              QStringLiteral("Differs from Home brief: \u201CMornings only\u201D This task wins."));

    const auto layer = [](const char* name) {
        KivContext::Layer l;
        l.name = QString::fromLatin1(name);
        return l;
    };
    const struct {
        QList<KivContext::Layer> layers;
        QString text;
    } rows[] = {
        {{}, QStringLiteral("Run details")},
        {{layer("Description")}, QStringLiteral("Reads Description")},
        {{layer("About me"), layer("Description")}, QStringLiteral("Reads Description and About me")},
        {{layer("About me"), layer("Home brief"), layer("Description")},
         QStringLiteral("Reads Description and Home brief and About me")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(readsLineText(row.layers), row.text);
}

TEST_F(TaskContextTest, WithKivIsAnOpenHandOffOrWorkingButNeverWhenCompleted) {
    const QUuid a = rig.addTask(QStringLiteral("A"));
    EXPECT_FALSE(taskIsWithKiv(*model.handoffs(), rig.task(a)));
    giveToKiv(a);
    EXPECT_TRUE(taskIsWithKiv(*model.handoffs(), rig.task(a)));
    store.update(a, [&](TaskItem& t) { t.setCompletedAt(rig.clock); });
    EXPECT_FALSE(taskIsWithKiv(*model.handoffs(), rig.task(a))) << "completed, open draft or not";

    const QUuid b = rig.addTask(QStringLiteral("B"), [](TaskItem& t) { t.setStatus(TaskStatus::working); });
    EXPECT_TRUE(taskIsWithKiv(*model.handoffs(), rig.task(b))) << "working without a draft";
}

TEST_F(TaskContextTest, TheViewModelListsLayersWithCutNotesAndHints) {
    // 500 characters fit the store; as two-unit emoji only 250 fit what Kiv reads.
    QString emoji;
    for (int i = 0; i < 500; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x8C\xB3");
    store.setAboutMe(emoji);
    const QUuid task = homeTask(QStringLiteral("Come in the evening"));

    TaskContextModel view;
    view.setStore(&model.store());
    view.setRows(model.rows());
    view.setHandoffs(model.handoffs());
    view.setSidePane(model.sidePane());
    view.setTaskIDText(task.toString());
    EXPECT_EQ(view.summary(), QStringLiteral("Reads Description and Home brief and About me"));
    ASSERT_EQ(view.layers().size(), 3);
    const QVariantMap about = view.layers()[0].toMap();
    EXPECT_EQ(about.value("kind").toString(), QStringLiteral("about"));
    EXPECT_EQ(about.value("note").toString(), QStringLiteral("Kiv reads the first 250 characters"));
    EXPECT_TRUE(about.value("canOpen").toBool());
    const QVariantMap notes = view.layers()[2].toMap();
    EXPECT_EQ(notes.value("note").toString(), QString());
    EXPECT_FALSE(notes.value("canOpen").toBool());

    // Hints: nothing for a short contradicting description while the task is the owner's.
    view.setText(QStringLiteral("Come in the evening"));
    EXPECT_TRUE(view.hints().isEmpty());
    giveToKiv(task);
    EXPECT_EQ(view.hints(), (QStringList{QStringLiteral(
                                 "Differs from Home brief: \u201CI prefer mornings\u201D This task wins.")}));
    view.setText(QString(9000, QLatin1Char('x')) + QStringLiteral(" evening"));
    EXPECT_EQ(view.hints(),
              (QStringList{QStringLiteral("Kiv reads the first 8,000 characters"),
                           QStringLiteral("Differs from Home brief: \u201CI prefer mornings\u201D This task wins.")}));

    // Open: the brief's pane for the brief, the settings pane for About me.
    view.openLayer(QStringLiteral("brief"));
    EXPECT_EQ(model.briefs()->briefOpen(), std::optional<QUuid>(rig.task(task).projectID()));
    view.openLayer(QStringLiteral("about"));
    EXPECT_TRUE(model.capture()->palettePresented());
}

TEST_F(TaskContextTest, UsedReceiptWordingsAndChanges) {
    const QUuid task = homeTask(QStringLiteral("Come before noon"));
    const TaskItem item = rig.task(task);
    ContextReceipt receipt(compileTaskContext(model.store(), item), ContextReceipt::Route::localModel, item.projectID(), task,
                           QStringLiteral("llama3:8b"), rig.clock);
    EXPECT_EQ(UsedReceipt::routeText(receipt), QStringLiteral("On this computer \u00B7 llama3"));
    receipt.model.reset();
    EXPECT_EQ(UsedReceipt::routeText(receipt), QStringLiteral("On this computer"));
    receipt.route = ContextReceipt::Route::hosted;
    EXPECT_EQ(UsedReceipt::routeText(receipt), QStringLiteral("Kiv's server"));

    for (const auto& [count, text] : std::initializer_list<std::pair<std::optional<std::int64_t>, const char*>>{
             {std::nullopt, nullptr}, {0, nullptr}, {1, "Public web search \u00B7 1 search"},
             {2, "Public web search \u00B7 2 searches"}}) {
        receipt.searches = count;
        EXPECT_EQ(UsedReceipt::searchText(receipt),
                  text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt);
    }

    ContextReceipt::Layer long_;
    long_.sent = 8000;
    long_.characters = 9120;
    EXPECT_EQ(UsedReceipt::readFirstText(long_), QStringLiteral("Read the first 8,000 of 9,120 characters"));
    long_.sent = 9120;
    EXPECT_FALSE(UsedReceipt::readFirstText(long_));

    const auto notes = receipt.layer(KivContext::Kind::notes);
    const auto brief = receipt.layer(KivContext::Kind::brief);
    ASSERT_TRUE(notes && brief);
    EXPECT_FALSE(UsedReceipt::layerChanged(*notes, item, store));
    store.update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Come after noon")); });
    EXPECT_TRUE(UsedReceipt::layerChanged(*notes, item, store));
    store.update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Come before noon")); });
    EXPECT_FALSE(UsedReceipt::layerChanged(*notes, item, store)) << "the old words back";
    EXPECT_FALSE(UsedReceipt::layerChanged(*brief, item, store));
    store.setBrief(QStringLiteral("Evenings only"), item.projectID());
    EXPECT_TRUE(UsedReceipt::layerChanged(*brief, item, store));
}

TEST_F(TaskContextTest, TheUsedReceiptShowsItsDisclosureTheReadsLineOrNothing) {
    store.setAboutMe(QStringLiteral("I live in Lyon."));
    const QUuid task = homeTask(QStringLiteral("Come before noon"));
    const TaskItem item = rig.task(task);
    TaskResult answer(TaskResult::Kind::summary, QString(), QStringLiteral("The tap is fixed."), std::nullopt,
                      std::nullopt, rig.clock, std::nullopt, std::nullopt);
    const auto keep = [&](const TaskResult& result) {
        store.addComment(result.body, task, std::nullopt, Comment::Author::agent, std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt, std::nullopt, result);
        return store.comments(task).last().id.toString(QUuid::WithoutBraces);
    };
    UsedReceiptModel view;
    view.setStore(&model.store());
    view.setRows(model.rows());
    view.setHandoffs(model.handoffs());
    view.setSidePane(model.sidePane());
    view.setTaskIDText(task.toString(QUuid::WithoutBraces));

    // No receipt, no details, no spend: nothing, or the reads line while Kiv has the task.
    view.setCommentIDText(keep(answer));
    EXPECT_EQ(view.mode(), QString());
    giveToKiv(task);
    EXPECT_EQ(view.mode(), QStringLiteral("reads"));
    model.rows()->handoffState().setDraft(task, std::nullopt);
    EXPECT_EQ(view.mode(), QString());
    view.setDetails(QStringLiteral("Checked **both** valves."));
    EXPECT_EQ(view.mode(), QStringLiteral("disclosure"));
    EXPECT_EQ(view.title(), QStringLiteral("Run details"));
    EXPECT_TRUE(view.detailsText().contains(QStringLiteral("<b>both</b>"))) << view.detailsText().toStdString();
    view.setDetails(QString());

    // A receipt: its used line, the read line, one row per layer, the searches.
    TaskResult used = answer;
    used.used = ContextReceipt(compileTaskContext(model.store(), item), ContextReceipt::Route::openRouter, item.projectID(),
                               task, std::nullopt, rig.clock);
    used.used->searches = 1;
    used.body = QStringLiteral("Second answer.");
    view.setCommentIDText(keep(used));
    EXPECT_EQ(view.mode(), QStringLiteral("disclosure"));
    EXPECT_EQ(view.title(), QStringLiteral("Used the description, Home brief, About me and web search"));
    EXPECT_EQ(view.readLine(), QStringLiteral("May 9, 6:13\u202FAM \u00B7 Your OpenRouter key"));
    EXPECT_EQ(view.searchLine(), QStringLiteral("Public web search \u00B7 1 search"));
    const auto column = [&](const char* key) {
        QStringList out;
        for (const QVariant& layer : view.layers())
            out << layer.toMap().value(QString::fromLatin1(key)).toString();
        return out;
    };
    EXPECT_EQ(column("kind"), (QStringList{"about", "brief", "notes"}));
    EXPECT_EQ(column("title"), (QStringList{"About me", "Home brief", "This task's description"}));
    EXPECT_EQ(column("canOpen"), (QStringList{"true", "true", "false"})) << "the description has no Open";
    EXPECT_EQ(column("openTitle").first(), QStringLiteral("Open About me"));
    EXPECT_EQ(column("changed"), (QStringList{"false", "false", "false"}));
    EXPECT_EQ(column("readFirst"), (QStringList{"", "", ""})) << "sent whole";
    store.update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Come after noon")); });
    EXPECT_EQ(column("changed"), (QStringList{"false", "false", "true"})) << "recomputed on the store's change";
    EXPECT_EQ(column("text").last(), QStringLiteral("Come after noon"));
    store.update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Come before noon")); });
    EXPECT_EQ(column("changed").last(), QStringLiteral("false")) << "the old words back";

    // A receipt of nothing is "Run details".
    TaskResult bare = answer;
    bare.used = ContextReceipt();
    bare.body = QStringLiteral("Third answer.");
    view.setCommentIDText(keep(bare));
    EXPECT_EQ(view.title(), QStringLiteral("Run details"));
    EXPECT_TRUE(view.layers().isEmpty());
    EXPECT_EQ(view.searchLine(), QString());

    // The spend line of a finished own-key run, only where asked and while nothing is held.
    view.setCommentIDText(store.comments(task).first().id.toString(QUuid::WithoutBraces));
    const auto run = [&](std::int64_t held) {
        store.update(task, [&](TaskItem& t) {
            DirectRun r(QUuid::createUuid(), QUuid(), DirectRun::Mode::openRouter, std::nullopt);
            r.state = DirectRun::State::finished;
            r.spentMicros = 120'000;
            r.heldMicros = held;
            t.setDirectRun(r);
        });
    };
    run(0);
    EXPECT_EQ(view.mode(), QString()) << "not asked for the run's details";
    view.setIncludesRunDetails(true);
    EXPECT_EQ(view.mode(), QStringLiteral("disclosure"));
    EXPECT_EQ(view.title(), QStringLiteral("Run details"));
    EXPECT_EQ(view.spendLine(), QStringLiteral("$0.12 of this task's $0.50"));
    run(5'000);
    EXPECT_EQ(view.spendLine(), QString()) << "money still held";
    EXPECT_EQ(view.mode(), QString());
}

}  // namespace
}  // namespace qiro
