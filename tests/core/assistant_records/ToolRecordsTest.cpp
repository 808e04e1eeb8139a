// The tool records' stored JSON form (what one run writes the next must read),
// their refusals, and the wording of an instruction edit.

#include "QiroCore/Assistant/InstructionEdit.h"
#include "QiroCore/Assistant/TalkChange.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkPending.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

Json roundTrip(const Json& value) {
    return parseJson(writeJson(value));
}

TalkViewState someViews() {
    TalkViewState views;
    SavedFilter filter;
    filter.id = QUuid::createUuid();
    filter.name = QStringLiteral("Errands");
    filter.options.date = PageViewOptions::DateFilter::week;
    views.filters = {filter};
    PageViewOptions today;
    today.sort = PageViewOptions::Sort::priority;
    views.options.insert(QStringLiteral("today"), today);
    views.who = PageViewOptions::Who::work;
    views.mark = PageViewOptions::Mark::needsYou;
    return views;
}

TEST(TalkToolFailure, CarriesTheSentence) {
    try {
        talkToolFailure(QStringLiteral("Which section and project do you mean?"));
        FAIL();
    } catch (const TalkToolFailure& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Which section and project do you mean?"));
        EXPECT_STREQ(failure.what(), "Which section and project do you mean?");
    }
}

TEST(InstructionEditTarget, ReadsExactlyOneCaseKey) {
    const QUuid id = QUuid::createUuid();
    const InstructionEdit::Target brief = InstructionEdit::Target::brief(id);
    EXPECT_EQ(writeJson(brief.toJson()), "{\"brief\":{\"_0\":\"" + uuidString(id).toStdString() + "\"}}");
    EXPECT_EQ(InstructionEdit::Target::fromJson(brief.toJson()), brief);
    EXPECT_EQ(InstructionEdit::Target::fromJson(parseJson("{\"about\":{}}")), InstructionEdit::Target::about());
    EXPECT_EQ(InstructionEdit::Target::fromJson(parseJson("{\"about\":{\"anything\":1}}")),
              InstructionEdit::Target::about());
    EXPECT_EQ(InstructionEdit::Target::fromJson(InstructionEdit::Target::description(id).toJson()),
              InstructionEdit::Target::description(id));

    for (const char* bad : {"{}", "{\"about\":{},\"brief\":{\"_0\":\"00000000-0000-4000-8000-000000000001\"}}",
                            "{\"notes\":{}}"}) {
        try {
            InstructionEdit::Target::fromJson(parseJson(bad));
            ADD_FAILURE() << bad;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.problem(), "Invalid number of keys found, expected one.") << bad;
        }
    }
    EXPECT_THROW(InstructionEdit::Target::fromJson(parseJson("{\"brief\":{}}")), JsonError);
    EXPECT_NE(InstructionEdit::Target::brief(id), InstructionEdit::Target::description(id));
}

TEST(InstructionEdit, VerbsQuestionsAndAddedText) {
    struct Row {
        const char* old;
        const char* proposed;
        const char* verb;
        const char* past;
        const char* declined;
        std::optional<QString> added;
    };
    const Row rows[] = {
        {"Likes tea.", "Likes tea. Walks daily.", "Add", "Added", "Not added", QStringLiteral("Walks daily.")},
        {"  Likes tea.\n", "Likes tea.\n\nWalks daily. ", "Add", "Added", "Not added", QStringLiteral("Walks daily.")},
        {"Likes tea.", "Likes coffee.", "Change", "Changed", "Not changed", std::nullopt},
        {"Likes tea.", "Likes tea.", "Change", "Changed", "Not changed", std::nullopt},
        {"Likes tea.", "", "Clear", "Cleared", "Not cleared", std::nullopt},
        {"", "", "Add", "Added", "Not added", std::nullopt},
        {"", "Walks daily.", "Add", "Added", "Not added", std::nullopt},
        {"   ", "", "Clear", "Cleared", "Not cleared", std::nullopt},
        {"   ", "New", "Change", "Changed", "Not changed", std::nullopt},
    };
    for (const Row& r : rows) {
        InstructionEdit edit;
        edit.name = QStringLiteral("About me");
        edit.old = QString::fromUtf8(r.old);
        edit.new_ = QString::fromUtf8(r.proposed);
        EXPECT_EQ(edit.verb(), QString::fromUtf8(r.verb)) << r.old << " -> " << r.proposed;
        EXPECT_EQ(edit.pastVerb(), QString::fromUtf8(r.past));
        EXPECT_EQ(edit.declinedWord(), QString::fromUtf8(r.declined));
        EXPECT_EQ(edit.addedText(), r.added) << r.old << " -> " << r.proposed;
    }
    InstructionEdit edit;
    edit.name = QStringLiteral("About me");
    edit.old = QStringLiteral("Likes tea.");
    edit.new_ = QStringLiteral("Likes tea. And cake.");
    EXPECT_EQ(edit.question(), QStringLiteral("Add this to About me?"));
    edit.new_ = QStringLiteral("Coffee.");
    EXPECT_EQ(edit.question(), QStringLiteral("Change About me to this?"));
    edit.new_.clear();
    edit.name.clear();
    EXPECT_EQ(edit.question(), QStringLiteral("Clear ?"));
}

TEST(InstructionEdit, AddedTextCountsWhatTheOwnerSees) {
    // "é" written decomposed is one character longer in code units, not in graphemes.
    InstructionEdit edit;
    edit.old = QStringLiteral("caf") + QChar(u'e') + QChar(0x0301);
    edit.new_ = edit.old;
    EXPECT_FALSE(edit.addedText());
    edit.new_ = edit.old + QStringLiteral(" 🍰");
    EXPECT_EQ(edit.addedText(), QStringLiteral("🍰"));
}

TEST(TalkEffect, RoundTripsWithAndWithoutItsOptionalParts) {
    TalkEffect effect;
    effect.delta.before.aboutMe = QStringLiteral("old");
    effect.delta.after.aboutMe = QStringLiteral("new");
    effect.delta.aboutChanged = true;
    effect.viewsBefore = someViews();
    effect.viewsAfter = TalkViewState();
    effect.zoneBefore = QStringLiteral("Europe/Berlin");
    effect.zoneAfter = QStringLiteral("America/New_York");
    effect.started.insert(QUuid::createUuid(), QUuid::createUuid());
    effect.stopped = {QUuid::createUuid(), QUuid::createUuid()};
    effect.runtimeKey = QUuid::createUuid();
    TalkDisplayState display;
    display.appearance = QStringLiteral("Dark");
    display.textSize = 2;
    display.weekStart = 2;
    display.openAtLogin = true;
    effect.displayBefore = TalkDisplayState();
    effect.displayAfter = display;

    const TalkEffect back = TalkEffect::fromJson(roundTrip(effect.toJson()));
    EXPECT_TRUE(back.delta == effect.delta);
    EXPECT_EQ(back.viewsBefore, effect.viewsBefore);
    EXPECT_EQ(back.viewsAfter, effect.viewsAfter);
    EXPECT_EQ(back.zoneBefore, effect.zoneBefore);
    EXPECT_EQ(back.zoneAfter, effect.zoneAfter);
    EXPECT_EQ(back.started, effect.started);
    EXPECT_EQ(back.stopped, effect.stopped);
    EXPECT_EQ(back.runtimeKey, effect.runtimeKey);
    EXPECT_EQ(back.displayBefore, effect.displayBefore);
    EXPECT_EQ(back.displayAfter, effect.displayAfter);
    // The map keyed by ids is an object keyed by the upper-case id text.
    const QUuid task = effect.started.firstKey();
    EXPECT_TRUE(effect.toJson()["started"].contains(uuidString(task).toStdString()));

    Json bare = effect.toJson();
    bare.erase("runtimeKey");
    bare.erase("displayBefore");
    bare.erase("displayAfter");
    const TalkEffect plain = TalkEffect::fromJson(bare);
    EXPECT_FALSE(plain.runtimeKey);
    EXPECT_FALSE(plain.displayBefore);
    EXPECT_FALSE(plain.displayAfter);

    for (const char* required : {"started", "stopped", "delta", "zoneBefore", "viewsAfter"}) {
        Json missing = effect.toJson();
        missing.erase(required);
        EXPECT_THROW(TalkEffect::fromJson(missing), JsonError) << required;
    }
    Json badAppearance = effect.toJson();
    badAppearance["displayAfter"]["appearance"] = "dark";
    EXPECT_THROW(TalkEffect::fromJson(badAppearance), JsonError);
    Json badKey = effect.toJson();
    badKey["started"]["not-an-id"] = uuidString(QUuid::createUuid()).toStdString();
    EXPECT_THROW(TalkEffect::fromJson(badKey), JsonError);
}

TEST(TalkPending, RoundTripsAndKeepsItsOwnID) {
    TalkPending pending;
    pending.intent.kind = TalkIntent::Kind::tools;
    pending.intent.operations = {
        TalkOperation(AppCommandRegistry::Action::taskDelete, TalkOperation::Scope::named, QStringLiteral("Report"), {})};
    const TaskItem task(QUuid::createUuid(), QStringLiteral("Report"), QStringLiteral("notes"), Priority::p2,
                        Project::inboxID(), std::nullopt, {QStringLiteral("work")}, std::nullopt, Instant{1000}, 1, 1);
    pending.ids = {task.id()};
    pending.expected = {task};
    pending.entities = {TalkEntityRow::fresh(QStringLiteral("Project"), QStringLiteral("Home"), QStringLiteral("Delete"))};
    pending.projects = {Project(QUuid::createUuid(), QStringLiteral("Home"), ProjectColor::sage, 3, false, true)};
    pending.sections = {ProjectSection(QUuid::createUuid(), pending.projects.front().id, QStringLiteral("Bills"), 1, false)};
    Snapshot document;
    document.tasks = {task};
    pending.expectedStore = document;
    InstructionEdit edit;
    edit.target = InstructionEdit::Target::brief(pending.projects.front().id);
    edit.name = QStringLiteral("the Home brief");
    edit.new_ = QStringLiteral("Keep it tidy.");
    pending.proposal = edit;
    pending.recordCommentID = QUuid::createUuid();

    const TalkPending back = TalkPending::fromJson(roundTrip(pending.toJson()));
    EXPECT_EQ(back.id, pending.id);
    EXPECT_EQ(back.intent, pending.intent);
    EXPECT_EQ(back.ids, pending.ids);
    EXPECT_EQ(back.expected, pending.expected);
    EXPECT_EQ(back.confirmation, pending.confirmation);
    EXPECT_EQ(back.entities.size(), 1);
    EXPECT_EQ(back.entities.front().title, QStringLiteral("Home"));
    EXPECT_EQ(back.projects, pending.projects);
    EXPECT_EQ(back.sections, pending.sections);
    EXPECT_EQ(back.expectedStore, pending.expectedStore);
    EXPECT_EQ(back.proposal, pending.proposal);
    EXPECT_EQ(back.recordCommentID, pending.recordCommentID);

    Json bare = pending.toJson();
    bare.erase("proposal");
    bare.erase("expectedStore");
    bare.erase("recordCommentID");
    const TalkPending plain = TalkPending::fromJson(bare);
    EXPECT_FALSE(plain.proposal);
    EXPECT_FALSE(plain.expectedStore);
    EXPECT_EQ(plain.id, pending.id);
    Json missing = pending.toJson();
    missing.erase("entities");
    EXPECT_THROW(TalkPending::fromJson(missing), JsonError);
}

TEST(TalkChange, RoundTripsAndReadsMissingBlocksAsAbsent) {
    TalkChange change;
    change.action = TalkIntent::Action::reschedule;
    const TaskItem task(QUuid::createUuid(), QStringLiteral("Pay rent"), {}, Priority::p4, Project::inboxID(),
                        std::nullopt, {}, std::nullopt, Instant{5}, 1, 1);
    change.before = {task};
    change.after = {task};
    change.runs.insert(task.id(), QUuid::createUuid());
    change.blocksBefore = QList<DayBlock>{DayBlock(QUuid::createUuid(), Instant{0}, DaySpan{540, 600}, DayBlock::Kind::task(task.id()))};
    change.blocksAfter = QList<DayBlock>{};

    const TalkChange back = TalkChange::fromJson(roundTrip(change.toJson()));
    EXPECT_EQ(back.action, change.action);
    EXPECT_EQ(back.before, change.before);
    EXPECT_EQ(back.after, change.after);
    EXPECT_EQ(back.runs, change.runs);
    EXPECT_EQ(back.blocksBefore, change.blocksBefore);
    EXPECT_EQ(back.blocksAfter, change.blocksAfter);

    Json loose = change.toJson();
    loose["blocksBefore"] = nullptr;
    loose.erase("blocksAfter");
    loose["unknown"] = 1;
    const TalkChange read = TalkChange::fromJson(loose);
    EXPECT_FALSE(read.blocksBefore);
    EXPECT_FALSE(read.blocksAfter);
    for (const char* required : {"action", "before", "after", "runs"}) {
        Json missing = change.toJson();
        missing.erase(required);
        EXPECT_THROW(TalkChange::fromJson(missing), JsonError) << required;
    }
    Json badAction = change.toJson();
    badAction["action"] = "Reschedule";
    EXPECT_THROW(TalkChange::fromJson(badAction), JsonError);
}

}  // namespace
}  // namespace qiro
