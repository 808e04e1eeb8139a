// The field line editor: creation, what writes clear, the edits of chips and
// suggestions (apply, clear, focus), literal ranges after an edit, the kind
// of a typed stretch and the field at the caret in both kinds of input.

#include "app/support/ModelRig.h"

#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;
using test::ModelRig;

class FieldLineEditorTest : public ::testing::Test {
protected:
    void SetUp() override { text::setCollationLocale(QStringLiteral("en_US")); }

    // A field-line editor over the rig's store, counting how often it parses.
    std::unique_ptr<FieldLineEditor> fieldEditor(const QString& base, std::optional<QString> text = std::nullopt) {
        const Store::FieldContext context = rig.store->fieldContext();
        return std::make_unique<FieldLineEditor>(
            QUuid::createUuid(), base, context, rig.store->labels(),
            [this, context](const QString& t, const QList<TextRange>& literal) {
                ++reads;
                return rig.store->parseFieldLine(t, context, literal);
            },
            text);
    }
    std::unique_ptr<FieldLineEditor> taskEditor(const QString& text) {
        auto editor = std::make_unique<FieldLineEditor>(
            QUuid::createUuid(), QString(), rig.store->fieldContext(), rig.store->labels(),
            [this](const QString& t, const QList<TextRange>& literal) {
                return rig.store->parseTaskLine(t, std::nullopt, literal);
            },
            text);
        editor->setTaskInput(true);
        return editor;
    }
    static void caretAt(FieldLineEditor& editor, qsizetype at) { editor.setSelection(TextRange{at, at}); }

    ModelRig rig;
    int reads = 0;
};

TEST_F(FieldLineEditorTest, StartsFromTheBaseWithOneParseAndTheCaretAtTheEnd) {
    auto editor = fieldEditor(QStringLiteral("tomorrow p2"));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(editor->text(), QStringLiteral("tomorrow p2"));
    EXPECT_EQ(editor->parsed(), editor->baseParse());
    EXPECT_EQ(editor->selection(), (TextRange{11, 11}));
    EXPECT_FALSE(editor->isEdited());
    EXPECT_TRUE(editor->isAllFields());

    auto drafted = fieldEditor(QStringLiteral("p2"), QStringLiteral("p2 tomorrow"));
    EXPECT_EQ(drafted->text(), QStringLiteral("p2 tomorrow"));
    EXPECT_TRUE(drafted->isEdited());
}

TEST_F(FieldLineEditorTest, TypingClearsPickHighlightAndNoteEvenWhenTheReadingStays) {
    auto editor = fieldEditor(QStringLiteral("p2"));
    editor->setPickedKind(Kind::label);
    editor->setHighlighted(3);
    editor->setNote(QStringLiteral("Didn't understand"));
    QSignalSpy parsed(editor.get(), &FieldLineEditor::parsedChanged);
    editor->setText(QStringLiteral("p2 "));  // the same fields
    EXPECT_EQ(parsed.count(), 0);
    EXPECT_EQ(editor->pickedKind(), std::nullopt);
    EXPECT_EQ(editor->highlighted(), std::nullopt);
    EXPECT_EQ(editor->note(), std::nullopt);

    editor->setText(QStringLiteral("p2 p1"));
    EXPECT_EQ(parsed.count(), 1);
}

TEST_F(FieldLineEditorTest, MovingTheCaretClearsTheHighlightButTheSameSelectionDoesNot) {
    auto editor = fieldEditor(QStringLiteral("p2 tomorrow"));
    editor->setHighlighted(2);
    editor->setSelection(editor->selection());
    EXPECT_EQ(editor->highlighted(), 2);
    caretAt(*editor, 1);
    EXPECT_EQ(editor->highlighted(), std::nullopt);
}

TEST_F(FieldLineEditorTest, ApplyAddsSeparatingSpacesAndPutsTheCaretAfterThem) {
    struct Case {
        const char* name;
        QString text;
        qsizetype caret;
        QString replacement;
        QString expected;
        qsizetype expectedCaret;
    };
    const Case cases[] = {
        {"at the end", "p2", 2, "tomorrow", "p2 tomorrow ", 12},
        {"between two spaces", "p2  @home", 3, "x", "p2 x @home", 4},
        {"into an empty line", "", 0, "p1", "p1 ", 3},
        {"before a word", "@home", 0, "p3", "p3 @home", 3},
    };
    for (const Case& c : cases) {
        auto editor = fieldEditor(c.text);
        caretAt(*editor, c.caret);
        const int nonce = editor->selectRequest() ? editor->selectRequest()->nonce : 0;
        editor->apply(c.replacement);
        EXPECT_EQ(editor->text(), c.expected) << c.name;
        EXPECT_EQ(editor->selection(), (TextRange{c.expectedCaret, c.expectedCaret})) << c.name;
        ASSERT_TRUE(editor->selectRequest()) << c.name;
        EXPECT_EQ(editor->selectRequest()->nonce, nonce + 1) << c.name;
    }
}

TEST_F(FieldLineEditorTest, ClearTakesTheFieldWithOneSpaceOrOnlyDropsThePick) {
    auto editor = fieldEditor(QStringLiteral("tomorrow p2"));
    editor->clear(Kind::priority);
    EXPECT_EQ(editor->text(), QStringLiteral("tomorrow"));
    EXPECT_EQ(editor->selection(), (TextRange{8, 8}));
    EXPECT_EQ(editor->parsed().priority, std::nullopt);

    auto front = fieldEditor(QStringLiteral("p2 tomorrow"));
    front->clear(Kind::priority);
    EXPECT_EQ(front->text(), QStringLiteral("tomorrow"));
    EXPECT_EQ(front->selection(), (TextRange{0, 0}));

    auto none = fieldEditor(QStringLiteral("tomorrow"));
    none->setPickedKind(Kind::label);
    none->clear(Kind::label);
    EXPECT_EQ(none->text(), QStringLiteral("tomorrow"));
    EXPECT_EQ(none->pickedKind(), std::nullopt);
}

TEST_F(FieldLineEditorTest, FocusSelectsTheFieldOrPicksItsKind) {
    auto editor = fieldEditor(QStringLiteral("tomorrow p2"));
    editor->focus(Kind::priority);
    EXPECT_EQ(editor->selection(), (TextRange{9, 11}));
    EXPECT_EQ(editor->pickedKind(), std::nullopt);

    editor->focus(Kind::label);
    EXPECT_EQ(editor->selection(), (TextRange{11, 11}));
    EXPECT_EQ(editor->pickedKind(), Kind::label);
    EXPECT_EQ(editor->activeField(), (FieldLineEditor::ActiveField{Kind::label, std::nullopt, false, QString()}));
}

TEST_F(FieldLineEditorTest, ClearAndApplyKeepLiteralWordsOnTheirWords) {
    // "buy" stays a literal word while a field before it goes and one comes.
    auto editor = fieldEditor(QStringLiteral("p2 tomorrow buy"));
    editor->setLiteral({TextRange{12, 15}});
    editor->clear(Kind::priority);
    EXPECT_EQ(editor->text(), QStringLiteral("tomorrow buy"));
    EXPECT_THAT(editor->literal(), ::testing::ElementsAre(TextRange{9, 12}));
    caretAt(*editor, 0);
    editor->apply(QStringLiteral("p1"));
    EXPECT_EQ(editor->text(), QStringLiteral("p1 tomorrow buy"));
    EXPECT_THAT(editor->literal(), ::testing::ElementsAre(TextRange{12, 15}));
    EXPECT_EQ(editor->parsed().content, QStringLiteral("buy"));
}

TEST_F(FieldLineEditorTest, ShiftRangesKeepsMovesOrDrops) {
    struct Case {
        const char* name;
        qsizetype at, newLength, delta;
        QList<TextRange> expected;
    };
    // [4, 9) in a text of 20 units.
    const Case cases[] = {
        {"typing before it moves it", 2, 1, 1, {{5, 10}}},
        {"typing after it keeps it", 12, 1, 1, {{4, 9}}},
        {"replacing inside drops it", 6, 1, 0, {}},
        {"typing at its end keeps it", 9, 1, 1, {{4, 9}}},
        {"deleting before it moves it back", 1, 0, -2, {{2, 7}}},
        {"deleting into it drops it", 3, 0, -2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftRanges({{4, 9}}, c.at, c.newLength, c.delta), c.expected) << c.name;
}

TEST_F(FieldLineEditorTest, TypedKindTable) {
    const std::pair<const char*, Kind> cases[] = {
        {"2h", Kind::duration},     {"30m", Kind::duration},  {"1h30", Kind::duration}, {"5pm", Kind::date},
        {"10:30", Kind::date},      {"12", Kind::date},       {"tom", Kind::date},      {"p3", Kind::priority},
        {"p", Kind::priority},      {"!", Kind::priority},    {"!!1", Kind::priority},  {"rem", Kind::reminder},
        {"no rem", Kind::reminder}, {"no", Kind::date},       {"no date", Kind::date},  {"starts", Kind::start},
        {"#", Kind::project},       {"@wo", Kind::label},     {"/calls", Kind::section}, {"", Kind::date},
    };
    for (const auto& [word, kind] : cases)
        EXPECT_EQ(FieldLineEditor::typedKind(QString::fromUtf8(word)), kind) << word;
}

TEST_F(FieldLineEditorTest, FieldAtCaretInTheFieldLine) {
    struct Case {
        const char* name;
        QString text;
        std::optional<Kind> kind;
        std::optional<TextRange> range;
        bool inToken;
        QString word;
    };
    const Case cases[] = {
        {"an anchor word leads the stretch", "remind 30", Kind::reminder, TextRange{0, 9}, false, "remind 30"},
        {"after a date token, a new stretch", "tomorrow 3", Kind::date, TextRange{9, 10}, false, "3"},
        {"the token at the caret, with its text", "tomorrow @zz", Kind::label, TextRange{9, 12}, true, "@zz"},
        {"nothing typed after a token", "p1 ", std::nullopt, std::nullopt, false, ""},
        {"an empty line", "", std::nullopt, std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        auto editor = fieldEditor(c.text);
        EXPECT_EQ(editor->activeField(), (FieldLineEditor::ActiveField{c.kind, c.range, c.inToken, c.word})) << c.name;
    }
}

TEST_F(FieldLineEditorTest, FieldAtCaretInATaskLine) {
    struct Case {
        const char* name;
        QString text;
        std::optional<Kind> kind;
        QString word;
    };
    const Case cases[] = {
        {"a date begun", "Buy milk tom", Kind::date, "tom"},
        {"too short for a date", "Buy milk to", std::nullopt, "to"},
        {"a reminder", "Call !30", Kind::reminder, "!30"},
        {"a priority", "Call !!2", Kind::priority, "!!2"},
        {"a label", "Call @er", Kind::label, "@er"},
    };
    for (const Case& c : cases) {
        auto editor = taskEditor(c.text);
        EXPECT_EQ(editor->activeField().kind, c.kind) << c.name;
        EXPECT_EQ(editor->activeField().word, c.word) << c.name;
    }
    // A word made literal never becomes a field.
    auto editor = taskEditor(QStringLiteral("Read tomorrow"));
    editor->setLiteral({TextRange{5, 13}});
    EXPECT_EQ(editor->activeField(), FieldLineEditor::ActiveField{});
    // The caret is clamped to the text.
    editor->setSelection(TextRange{40, 40});
    EXPECT_EQ(editor->activeField(), FieldLineEditor::ActiveField{});
}

TEST_F(FieldLineEditorTest, TextAndLiteralTogetherParseOnce) {
    auto editor = fieldEditor(QStringLiteral("tomorrow"));
    reads = 0;
    editor->setTextAndLiteral(QStringLiteral("x tomorrow"), {TextRange{2, 10}});
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(editor->parsed().due, std::nullopt);
    EXPECT_FALSE(editor->isAllFields());
}

}  // namespace
}  // namespace qiro
