// The command bar's Return in the real shell, driven by keys as the owner
// types them:
// - "/settings" and Return start no browser sign-in: no card is shown
//   highlighted until the owner moves onto one, and Return only highlights
//   the first (its button then shows the Return mark).
// - Without a model, words Kiv cannot take stay in the box selected, so the
//   next words typed replace them and Return answers those.
// With QIRO_SHOTS_DIR set, the bar's settings pane is saved in light and dark.

#include "TalkUiTestSupport.h"
#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroDesign/Tokens.h"

#include <cmath>

#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

class TalkBarKeysShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1200, 800));
        ASSERT_TRUE(shell);
        window = shell->mainWindow();
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().capture()->palettePresented(); }, kTalkPatience));
        QQuickItem* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = findItem(*window, QStringLiteral("commandBarField"));
            return field && window->activeFocusItem() && field->isAncestorOf(window->activeFocusItem());
        }, kTalkPatience)) << "the bar's field takes the keyboard";
    }
    AppModel& model() { return *shell->model(); }
    QString box() { return model().capture()->palette()->text(); }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        QCoreApplication::processEvents();
    }
    void enter() {
        QTest::keyClick(window, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The Return mark a card's button shows while it is the highlighted one.
    QString returnMark(int card) {
        QQuickItem* button = findItem(*window, QStringLiteral("connectionButton%1").arg(card));
        return button ? button->property("trailingGlyph").toString() : QStringLiteral("(no card)");
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
};

TEST_F(TalkBarKeysShellTest, ReturnOnTheSettingsWordStartsNoSignIn) {
    // The words in the box as the owner's typing leaves them (a "/" typed by
    // key trips a layout warning of the bar's field of its own).
    model().capture()->palette()->setText(QStringLiteral("/settings"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("connectionButton0")) != nullptr; },
                                kTalkPatience));
    QTest::qWait(600);  // the pane's opening
    EXPECT_EQ(returnMark(0), QString()) << "no card shows itself taken by Return";
    EXPECT_EQ(returnMark(1), QString());
    shoot(*shell, QStringLiteral("talkbar-settings-none-highlighted"));

    enter();
    EXPECT_EQ(model().routerSettings()->signInState(), RouterSettings::SignInState::idle)
        << "a Return that no card was shown to take starts no sign-in";
    EXPECT_EQ(model().capture()->palette()->settingsSelection(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return returnMark(0) == QLatin1String("return"); }, kTalkPatience))
        << "the first card now shows it is the one Return presses";
    EXPECT_EQ(returnMark(1), QString());
    shoot(*shell, QStringLiteral("talkbar-settings-first-highlighted"));

    // Down moves the highlight; Up from the first wraps to the last.
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return returnMark(1) == QLatin1String("return"); }, kTalkPatience));
    EXPECT_EQ(returnMark(0), QString());
    EXPECT_EQ(model().routerSettings()->signInState(), RouterSettings::SignInState::idle);
}

TEST_F(TalkBarKeysShellTest, WordsKivCannotTakeAreReplacedByTheNextOnes) {
    type(QStringLiteral("move gym to tomorrow"));
    enter();
    ASSERT_TRUE(model().talk()->failure()) << "without a model the words are refused";
    EXPECT_EQ(box(), QStringLiteral("move gym to tomorrow")) << "the words stay";

    type(QStringLiteral("plan my day"));
    EXPECT_EQ(box(), QStringLiteral("plan my day")) << "typing replaced the refused words";
    EXPECT_FALSE(model().talk()->failure());
    const qsizetype before = model().talk()->archive().messages.size();
    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().talk()->archive().messages.size() > before; }, kTalkPatience))
        << "Return answers the new words";
    EXPECT_EQ(model().talk()->archive().messages.at(before).text, QStringLiteral("plan my day"));
    EXPECT_FALSE(model().talk()->failure());
    EXPECT_EQ(box(), QString());
}

// The most frequent colour in `area` of `image`: the ground, not the glyphs on it.
QColor groundOf(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y))
                ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Refused words come back selected: the selection stands out from the field
// and the words stay readable on it, light and dark.
TEST_F(TalkBarKeysShellTest, RefusedWordsShowPlainlySelectedInBothAppearances) {
    const QString words = QStringLiteral("move gym to tomorrow");
    type(words);
    enter();
    ASSERT_TRUE(model().talk()->failure()) << "without a model the words are refused";
    QQuickItem* bar = findItem(*window, QStringLiteral("commandBarField"));
    ASSERT_NE(bar, nullptr);
    QQuickItem* edit = test::findItem(bar, QStringLiteral("singleLineEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->property("selectedText").toString() == words; }, kTalkPatience))
        << "the refused words are selected";
    const bool wasDark = shell->tokens()->dark();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        shell->tokens()->setDark(dark);
        const QImage shot = window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        QRectF start, end;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, start), Q_ARG(int, 0));
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, end), Q_ARG(int, int(words.size())));
        const QRectF selected = edit->mapRectToScene(QRectF(start.left(), start.top(), end.left() - start.left(), start.height()));
        const QRectF beyond = edit->mapRectToScene(QRectF(end.left() + 12, start.top(), 40, start.height()));
        const auto pixels = [&](const QRectF& r) {
            return QRect(QPointF(r.left() * dpr, r.top() * dpr).toPoint(), QPointF(r.right() * dpr, r.bottom() * dpr).toPoint())
                .adjusted(1, 1, -1, -1);
        };
        const QColor selection = groundOf(shot, pixels(selected));
        const QColor field = groundOf(shot, pixels(beyond));
        EXPECT_GE(contrast(selection, field), 1.3)
            << "selection " << selection.name().toStdString() << " on field " << field.name().toStdString();
        EXPECT_GE(contrast(selection, Tokens::theme(Tokens::Theme::Ink, dark)), 4.5) << "the words stay readable";
    }
    shell->tokens()->setDark(wasDark);
    shoot(*shell, QStringLiteral("talkbar-refused-selected"));
}

}  // namespace
}  // namespace qiro::test
