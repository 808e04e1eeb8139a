// A board card chrome's values: each state's own at rest, in either
// appearance; a change of state after the card is made eases from what
// showed, and a card made in its state, a still picture or reduced motion
// shows the new state at once.

#include "Qiro/Boards/BoardCardLook.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qiro {
namespace {

class BoardCardLookTest : public ::testing::Test {
public:
    BoardCardLookTest() : tokens(*designed(engine)) {}

    static Tokens* designed(QQmlEngine& engine) {
        installDesign(engine);
        return qiro::tokens(engine);
    }

    // A chrome made in `state`, as the engine makes one.
    std::unique_ptr<BoardCardLook> made(const QString& state) {
        auto look = std::make_unique<BoardCardLook>();
        QQmlEngine::setContextForObject(look.get(), engine.rootContext());
        QQmlParserStatus* status = look.get();
        status->classBegin();
        look->setCardState(state);
        status->componentComplete();
        return look;
    }

    QQmlEngine engine;
    Tokens& tokens;
};

TEST_F(BoardCardLookTest, EachStateShowsItsOwnValuesInEitherAppearance) {
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    struct Case {
        const char* state;
        std::function<QColor(const Tokens&)> fill, border, titleInk, noteInk;
        bool shadow;
        qreal halo, dash;
    };
    const auto token = [](QColor (Tokens::*read)() const) { return [read](const Tokens& t) { return (t.*read)(); }; };
    const auto none = [clear](const Tokens&) { return clear; };
    const Case cases[] = {
        {"yours", token(&Tokens::cardYoursFill), token(&Tokens::cardYoursBorder), token(&Tokens::ink),
         token(&Tokens::secondaryInk), true, 0, 0},
        {"working", token(&Tokens::cardWorkingFill), token(&Tokens::cardWorkingBorder), token(&Tokens::ink),
         token(&Tokens::secondaryInk), false, 0, 0},
        {"needsYou", token(&Tokens::cardNeedsYouFill), token(&Tokens::accent), token(&Tokens::ink),
         token(&Tokens::accent), false, 1, 0},
        {"waiting", none, token(&Tokens::cardWaitingBorder), token(&Tokens::ink), token(&Tokens::secondaryInk), false,
         0, 1},
        {"done", none, none, token(&Tokens::secondaryInk), token(&Tokens::secondaryInk), false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto look = made(QString::fromLatin1(c.state));
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.state) + (dark ? " dark" : " light"));
            tokens.setDark(dark);
            EXPECT_EQ(look->fill(), c.fill(tokens));
            EXPECT_EQ(look->border(), c.border(tokens));
            EXPECT_EQ(look->titleInk(), c.titleInk(tokens));
            EXPECT_EQ(look->noteInk(), c.noteInk(tokens));
            const QColor shadow = dark ? Tokens::withAlpha(QColor(Qt::black), 64.0 / 255)
                                       : Tokens::withAlpha(tokens.ink(), 20.0 / 255);
            EXPECT_EQ(look->shadow(), c.shadow ? shadow : clear);
            EXPECT_EQ(look->haloOpacity(), c.halo);
            EXPECT_EQ(look->dashOpacity(), c.dash);
            EXPECT_EQ(look->mix(), 1.0) << "a card made in its state shows it at once";
        }
    }
    tokens.setDark(false);
}

TEST_F(BoardCardLookTest, AChangeEasesFromWhatShowed) {
    const auto look = made(QStringLiteral("yours"));
    QSignalSpy asked(look.get(), &BoardCardLook::easeAsked);
    const QColor yours = tokens.cardYoursFill();
    look->setCardState(QStringLiteral("needsYou"));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(look->mix(), 0.0);
    EXPECT_EQ(look->fill(), yours) << "the ease starts from the old state";
    EXPECT_EQ(look->haloOpacity(), 0.0);

    look->setMix(0.5);
    const QColor halfway = look->fill();
    EXPECT_NE(halfway, yours);
    EXPECT_NE(halfway, tokens.cardNeedsYouFill());
    EXPECT_DOUBLE_EQ(look->haloOpacity(), 0.5);

    // Changed again mid-way, it eases on from the halfway look.
    look->setCardState(QStringLiteral("working"));
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(look->fill(), halfway);
    EXPECT_DOUBLE_EQ(look->haloOpacity(), 0.5);
    look->setMix(1);
    EXPECT_EQ(look->fill(), tokens.cardWorkingFill());
    EXPECT_EQ(look->haloOpacity(), 0.0);
}

TEST_F(BoardCardLookTest, AStillPictureOrReducedMotionShowsTheNewStateAtOnce) {
    for (const bool still : {true, false}) {
        SCOPED_TRACE(still ? "still picture" : "reduced motion");
        const auto look = made(QStringLiteral("yours"));
        look->setSnapshot(still);
        tokens.setReduceMotion(!still);
        EXPECT_FALSE(look->animates());
        QSignalSpy asked(look.get(), &BoardCardLook::easeAsked);
        look->setCardState(QStringLiteral("done"));
        EXPECT_EQ(asked.count(), 0);
        EXPECT_EQ(look->mix(), 1.0);
        EXPECT_EQ(look->titleInk(), tokens.secondaryInk());
        EXPECT_EQ(look->fill(), QColor::fromRgbF(0, 0, 0, 0));
    }
    tokens.setReduceMotion(false);
}

}  // namespace
}  // namespace qiro
