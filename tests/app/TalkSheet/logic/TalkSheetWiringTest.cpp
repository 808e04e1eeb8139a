// The Talk sheet's view models as QML makes them: each is handed its
// features one by one and must show nothing, follow nothing and do nothing
// until it has every one, whichever comes last; then it fills. Taking one
// away again empties it.

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TalkSheet/CommandBarOverlayModel.h"
#include "Qiro/TalkSheet/FloatingCommandBarModel.h"
#include "Qiro/TalkSheet/TalkChipHover.h"
#include "Qiro/TalkSheet/TalkCommandsModel.h"
#include "Qiro/TalkSheet/TalkTranscriptModel.h"
#include "app/support/ModelRig.h"
#include "app/support/ViewModelFeatures.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test {

namespace {

// One feature handed in (or, with a null model, taken away).
template <typename ViewModel>
struct Feature {
    const char* name;
    std::function<void(ViewModel&, AppModel*)> hand;
};

// Hands every feature but `last`, then `last`.
template <typename ViewModel>
void handAllBut(ViewModel& view, const QList<Feature<ViewModel>>& features, int last, AppModel& model) {
    for (int i = 0; i < features.size(); ++i)
        if (i != last)
            features[i].hand(view, &model);
}

class SheetWiring : public ::testing::Test {
protected:
    ModelRig rig;
    void SetUp() override { rig.model->capture()->makeCapturePalette(); }
    TalkState& talk() { return *rig.model->talk(); }
    void say(const QString& words) {
        talk().modifyArchive([&](TalkArchive& a) { a.messages.append(TalkMessage::reply(words)); });
    }
};

const QList<Feature<TalkTranscriptModel>> kTranscriptFeatures{
    {"talk", [](TalkTranscriptModel& v, AppModel* m) { v.setTalk(m ? m->talk() : nullptr); }},
    {"talkSession", [](TalkTranscriptModel& v, AppModel* m) { v.setTalkSession(m ? m->talkSession() : nullptr); }},
    {"rows", [](TalkTranscriptModel& v, AppModel* m) { v.setRows(m ? m->rows() : nullptr); }},
    {"store", [](TalkTranscriptModel& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
};

TEST_F(SheetWiring, TheTranscriptListsTheArchiveOnlyOnceItHasEveryFeature) {
    say(QStringLiteral("One."));
    say(QStringLiteral("Two."));
    for (int last = 0; last < kTranscriptFeatures.size(); ++last) {
        const char* name = kTranscriptFeatures[last].name;
        TalkTranscriptModel transcript;
        handAllBut(transcript, kTranscriptFeatures, last, *rig.model);
        EXPECT_EQ(transcript.rowCount(), 0) << "without " << name;
        say(QStringLiteral("Meanwhile."));
        EXPECT_EQ(transcript.rowCount(), 0) << "follows nothing without " << name;
        EXPECT_FALSE(transcript.ownerWordsSince(0));
        EXPECT_TRUE(transcript.chipLook(idText(rig.addTask("A chip"))).isEmpty()) << name;

        kTranscriptFeatures[last].hand(transcript, rig.model.get());
        const int messages = int(talk().archive().messages.size());
        EXPECT_EQ(transcript.rowCount(), messages) << name << " last";
        say(QStringLiteral("Later."));
        EXPECT_EQ(transcript.rowCount(), messages + 1) << "follows the archive once " << name << " came";

        kTranscriptFeatures[last].hand(transcript, nullptr);
        EXPECT_EQ(transcript.rowCount(), 0) << "empty again without " << name;
        say(QStringLiteral("After."));
        EXPECT_EQ(transcript.rowCount(), 0) << "no longer follows without " << name;
    }
}

const QList<Feature<FloatingCommandBarModel>> kBarFeatures{
    {"capture", [](FloatingCommandBarModel& v, AppModel* m) { v.setCapture(m ? m->capture() : nullptr); }},
    {"talk", [](FloatingCommandBarModel& v, AppModel* m) { v.setTalk(m ? m->talk() : nullptr); }},
    {"talkSession", [](FloatingCommandBarModel& v, AppModel* m) { v.setTalkSession(m ? m->talkSession() : nullptr); }},
    {"sidePane", [](FloatingCommandBarModel& v, AppModel* m) { v.setSidePane(m ? m->sidePane() : nullptr); }},
    {"store", [](FloatingCommandBarModel& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
};

TEST_F(SheetWiring, TheBarStaysClosedAndItsButtonsDoNothingUntilItHasEveryFeature) {
    for (int last = 0; last < kBarFeatures.size(); ++last) {
        const char* name = kBarFeatures[last].name;
        FloatingCommandBarModel bar;
        handAllBut(bar, kBarFeatures, last, *rig.model);
        bar.openBar();
        EXPECT_FALSE(rig.model->capture()->palettePresented()) << "the button does nothing without " << name;
        rig.model->capture()->openPalette();
        EXPECT_FALSE(bar.isOpen()) << "closed without " << name;
        bar.setTypedText(QStringLiteral("hello"));
        EXPECT_TRUE(rig.model->capture()->palette()->text().isEmpty()) << "types nothing without " << name;
        rig.model->capture()->closePalette();

        int changes = 0;
        QObject::connect(&bar, &FloatingCommandBarModel::stateChanged, [&] { ++changes; });
        kBarFeatures[last].hand(bar, rig.model.get());
        EXPECT_GT(changes, 0) << "the state changes when " << name << " comes last";
        bar.openBar();
        EXPECT_TRUE(rig.model->capture()->palettePresented()) << name << " last";
        EXPECT_TRUE(bar.isOpen()) << name << " last";
        changes = 0;
        talk().setExpanded(!talk().expanded());
        EXPECT_GT(changes, 0) << "follows the conversation once " << name << " came";
        rig.model->capture()->closePalette();
    }
}

const QList<Feature<CommandBarOverlayModel>> kOverlayFeatures{
    {"windowState", [](CommandBarOverlayModel& v, AppModel* m) { v.setWindowState(m ? m->windowState() : nullptr); }},
    {"page", [](CommandBarOverlayModel& v, AppModel* m) { v.setPage(m ? m->page() : nullptr); }},
    {"sidePane", [](CommandBarOverlayModel& v, AppModel* m) { v.setSidePane(m ? m->sidePane() : nullptr); }},
    {"capture", [](CommandBarOverlayModel& v, AppModel* m) { v.setCapture(m ? m->capture() : nullptr); }},
    {"onboarding", [](CommandBarOverlayModel& v, AppModel* m) { v.setOnboarding(m ? m->onboarding() : nullptr); }},
    {"store", [](CommandBarOverlayModel& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
};

TEST_F(SheetWiring, TheOverlayExistsOnlyOnceItHasEveryFeature) {
    for (int last = 0; last < kOverlayFeatures.size(); ++last) {
        const char* name = kOverlayFeatures[last].name;
        CommandBarOverlayModel overlay;
        overlay.setSnapshot(true);
        handAllBut(overlay, kOverlayFeatures, last, *rig.model);
        EXPECT_FALSE(overlay.exists()) << "without " << name;
        rig.model->capture()->openPalette();
        rig.model->capture()->presentCapturePanel();
        EXPECT_FALSE(overlay.hidden()) << "without " << name;
        rig.model->capture()->closeCapturePanel();
        rig.model->capture()->closePalette();

        kOverlayFeatures[last].hand(overlay, rig.model.get());
        EXPECT_TRUE(overlay.exists()) << name << " last";
        int changes = 0;
        QObject::connect(&overlay, &CommandBarOverlayModel::stateChanged, [&] { ++changes; });
        rig.model->capture()->openPalette();
        EXPECT_GT(changes, 0) << "follows the palette once " << name << " came";
        rig.model->capture()->closePalette();

        kOverlayFeatures[last].hand(overlay, nullptr);
        EXPECT_FALSE(overlay.exists()) << "gone again without " << name;
    }
}

TEST_F(SheetWiring, AChipWaitsForItsCardOnlyWithTheConversationAndTheScheduler) {
    const QUuid task = rig.addTask("A");
    const QList<Feature<TalkChipHover>> features{
        {"talk", [](TalkChipHover& v, AppModel* m) { v.setTalk(m ? m->talk() : nullptr); }},
        {"delays", [](TalkChipHover& v, AppModel* m) { v.setDelays(m ? m->delays() : nullptr); }},
    };
    for (int last = 0; last < features.size(); ++last) {
        TalkChipHover chip;
        handAllBut(chip, features, last, *rig.model);
        chip.setTaskID(idText(task));
        chip.setHovered(true);
        rig.advance(1);
        EXPECT_FALSE(chip.shown()) << "without " << features[last].name;
        EXPECT_FALSE(talk().preview());
        chip.setHovered(false);

        features[last].hand(chip, rig.model.get());
        chip.setHovered(true);
        rig.advance(TalkChipHover::kRestSeconds);
        EXPECT_TRUE(chip.shown()) << features[last].name << " last";
        EXPECT_EQ(talk().preview(), task);
        chip.setHovered(false);
        EXPECT_FALSE(talk().preview());
    }
}

TEST_F(SheetWiring, SavedCommandsFollowOnlyTheConversationTheyWereGiven) {
    TalkCommandsModel commands;
    const auto add = [&](const QString& name) {
        talk().modifyArchive([&](TalkArchive& a) { a.commands.append(TalkCommand{QUuid::createUuid(), name, name}); });
    };
    add(QStringLiteral("first"));
    EXPECT_TRUE(commands.commands().isEmpty());
    int changes = 0;
    QObject::connect(&commands, &TalkCommandsModel::commandsChanged, [&] { ++changes; });
    commands.setTalk(rig.model->talk());
    EXPECT_EQ(commands.commands().size(), 1);
    EXPECT_EQ(changes, 1);
    add(QStringLiteral("second"));
    EXPECT_EQ(commands.commands().size(), 2);
    EXPECT_EQ(changes, 2);
    commands.setTalk(nullptr);
    EXPECT_TRUE(commands.commands().isEmpty());
    changes = 0;
    add(QStringLiteral("third"));
    EXPECT_EQ(changes, 0) << "no longer follows the archive";
}

}  // namespace

}  // namespace qiro::test
