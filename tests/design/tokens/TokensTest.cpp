// The colour palette, the theme built on it, the kit's second names, the
// selectors and the size scale, in both appearances; how the appearance is
// chosen (the app's setting over the desktop's) and that QML bindings follow
// a flip.

#include "design/support/DesignTestSupport.h"

#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Project.h"
#include "QiroDesign/Platform/DesktopAppearance.h"
#include "QiroDesign/Tokens.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using B = Tokens::Base;
using T = Tokens::Theme;

struct Constant {
    B entry;
    bool dark;
    QRgb rgb;
};

// Every constant of the palette: 41 dark and 34 light values.
const Constant kConstants[] = {
    {B::DeepBackground, true, 0x0E0F11}, {B::Background, true, 0x141518},   {B::Surface, true, 0x1C1E22},
    {B::StrongHairline, true, 0x3A3D44}, {B::Hairline, true, 0x2A2C31},     {B::RaisedFill, true, 0x25282E},
    {B::Ink, true, 0xECEDEF},            {B::StrongInk, true, 0xC5C8CD},    {B::SecondaryInk, true, 0x9A9EA6},
    {B::FaintInk, true, 0x5A5E66},       {B::Accent, true, 0x80ABEB},       {B::StoneBody, true, 0x80ABEB},
    {B::StoneBelly, true, 0x4F7DC4},     {B::MutedOutline, true, 0x8C9BB5}, {B::HighContrastInk, true, 0xC5D1E5},
    {B::SolidGround, true, 0x161A20},    {B::Black, true, 0x000000},        {B::SelectionTint, true, 0x1E2530},
    {B::DeepBackground, false, 0xFFFFFF}, {B::Background, false, 0xF5F6F8},  {B::Surface, false, 0xF1F4F8},
    {B::Hairline, false, 0xDDE1E7},      {B::RaisedFill, false, 0xF1F4F8},  {B::Ink, false, 0x20242B},
    {B::StrongInk, false, 0x20242B},     {B::SecondaryInk, false, 0x626B7A}, {B::FaintInk, false, 0x9AA1AD},
    {B::Accent, false, 0x3466A6},        {B::MutedOutline, false, 0x7E8AA0}, {B::Red, false, 0xB43B36},
    {B::Amber, false, 0x8B5B13},         {B::HighContrastInk, false, 0x46546A}, {B::SolidGround, false, 0xF6F9FE},
    {B::SelectionTint, false, 0xECF2FB},
    {B::PriorityP1, true, 0xFF8276},     {B::PriorityP2, true, 0xF2AE49},   {B::PriorityP3, true, 0xB49AEF},
    {B::PriorityP4, true, 0x676A6D},     {B::PriorityP1, false, 0xC3332A},  {B::PriorityP2, false, 0xB45B00},
    {B::PriorityP3, false, 0x7753B8},    {B::PriorityP4, false, 0x878D95},
    {B::ProjectSage, true, 0x8FBF8F},    {B::ProjectSand, true, 0xC9A87F},  {B::ProjectBlue, true, 0x80ABEB},
    {B::ProjectLilac, true, 0xB79BC9},   {B::ProjectRose, true, 0xD98C95},  {B::ProjectSlate, true, 0x8A94A3},
    {B::RoadmapP1, true, 0x442223},      {B::RoadmapP2, true, 0x45341B},    {B::RoadmapP3, true, 0x333141},
    {B::RoadmapP1, false, 0xEFD0D0},     {B::RoadmapP2, false, 0xFBE5C4},   {B::RoadmapP3, false, 0xE5E1F4},
    {B::RoadmapP4, false, 0xE3E5EA},
    {B::CardYoursFill, true, 0x17191C},  {B::CardYoursBorder, true, 0x26282D}, {B::CardWorkingFill, true, 0x141A24},
    {B::CardWorkingBorder, true, 0x2A3B57}, {B::CardNeedsYouFill, true, 0x18202C}, {B::CardWaitingBorder, true, 0x3A3D44},
    {B::CardSuccess, true, 0x8FBF8F},    {B::CardOverdue, true, 0xF0605A},  {B::CardPriority1, true, 0xFF8276},
    {B::CardPriority2, true, 0xC17D27},
    {B::CardYoursFill, false, 0xFFFFFF}, {B::CardYoursBorder, false, 0xE1E4E9}, {B::CardWorkingFill, false, 0xF3F7FD},
    {B::CardWorkingBorder, false, 0xCADAF0}, {B::CardNeedsYouFill, false, 0xEEF4FC},
    {B::CardWaitingBorder, false, 0xBFC6D0}, {B::CardSuccess, false, 0x4E8A4E}, {B::CardOverdue, false, 0xC24F61},
    {B::CardPriority1, false, 0xC24F61}, {B::CardPriority2, false, 0x8D5F27},
};

QString hex(const QColor& c) {
    return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("(none)");
}

TEST(TokensPalette, HoldsExactlyTheSeventyFiveConstants) {
    ASSERT_EQ(std::size(kConstants), 75u);
    int dark = 0, light = 0;
    for (int i = 0; i < Tokens::kBaseCount; ++i) {
        for (const bool d : {true, false}) {
            const B entry = B(i);
            const auto it = std::find_if(std::begin(kConstants), std::end(kConstants),
                                         [&](const Constant& c) { return c.entry == entry && c.dark == d; });
            SCOPED_TRACE((Tokens::baseName(entry) + (d ? " dark" : " light")).toStdString());
            if (it == std::end(kConstants)) {
                EXPECT_FALSE(Tokens::hasBase(entry, d));
                EXPECT_FALSE(Tokens::base(entry, d).isValid());
                continue;
            }
            (d ? dark : light) += 1;
            EXPECT_TRUE(Tokens::hasBase(entry, d));
            const QColor color = Tokens::base(entry, d);
            EXPECT_EQ(color.rgba(), qRgba(qRed(it->rgb), qGreen(it->rgb), qBlue(it->rgb), 255)) << hex(color).toStdString();
            // Components are exactly the bytes over 255.
            EXPECT_FLOAT_EQ(color.redF(), float(qRed(it->rgb) / 255.0));
            EXPECT_FLOAT_EQ(color.blueF(), float(qBlue(it->rgb) / 255.0));
        }
    }
    EXPECT_EQ(dark, 41);
    EXPECT_EQ(light, 34);
}

TEST(TokensPalette, QmlReadsConstantsByTheirNames) {
    test::KitWindow w("");
    ASSERT_TRUE(w.ready);
    Tokens& t = w.tokens();
    EXPECT_EQ(t.constant(QStringLiteral("accent"), true).rgb(), qRgb(0x80, 0xAB, 0xEB));
    EXPECT_EQ(t.constant(QStringLiteral("accent"), false).rgb(), qRgb(0x34, 0x66, 0xA6));
    EXPECT_EQ(t.constant(QStringLiteral("Card.priority2"), false).rgb(), qRgb(0x8D, 0x5F, 0x27));
    EXPECT_EQ(t.constant(QStringLiteral("Roadmap.p4"), false).rgb(), qRgb(0xE3, 0xE5, 0xEA));
    EXPECT_FALSE(t.constant(QStringLiteral("Roadmap.p4"), true).isValid());
    EXPECT_FALSE(t.constant(QStringLiteral("no such colour"), true).isValid());
    for (int i = 0; i < Tokens::kBaseCount; ++i)
        EXPECT_EQ(Tokens::baseNamed(Tokens::baseName(B(i))), B(i));
}

struct ThemeRow {
    T role;
    const char* property;  // the QML name
    QRgb dark;
    QRgb light;
    qreal alpha;  // 1 unless fixed at an opacity
};

const ThemeRow kTheme[] = {
    {T::DeepBackground, "deepBackground", 0x0E0F11, 0xFFFFFF, 1},
    {T::Background, "background", 0x141518, 0xF5F6F8, 1},
    {T::SurfaceAlt, "surfaceAlt", 0x1C1E22, 0xFFFFFF, 1},
    {T::Surface, "surface", 0x1C1E22, 0xF1F4F8, 1},
    {T::FixedGraphite, "fixedGraphite", 0x3A3D44, 0x3A3D44, 1},
    {T::StrongHairline, "strongHairline", 0x3A3D44, 0xDDE1E7, 1},
    {T::Hairline, "hairline", 0x2A2C31, 0xDDE1E7, 1},
    {T::RaisedFill, "raisedFill", 0x25282E, 0xF1F4F8, 1},
    {T::Ink, "ink", 0xECEDEF, 0x20242B, 1},
    {T::SecondaryInk, "secondaryInk", 0x9A9EA6, 0x626B7A, 1},
    {T::StrongInk, "strongInk", 0xC5C8CD, 0x20242B, 1},
    {T::FaintInk, "faintInk", 0x5A5E66, 0x9AA1AD, 1},
    {T::Accent, "accent", 0x80ABEB, 0x3466A6, 1},
    {T::PlatformAccent, "platformAccent", 0x80ABEB, 0x80ABEB, 1},
    {T::StoneBody, "stoneBody", 0x80ABEB, 0x80ABEB, 1},
    {T::StoneBelly, "stoneBelly", 0x4F7DC4, 0x4F7DC4, 1},
    {T::FixedDeepBackground, "fixedDeepBackground", 0x0E0F11, 0x0E0F11, 1},
    {T::StartOutline, "startOutline", 0x3A3D44, 0x7E8AA0, 1},
    {T::SelectionTint, "selectionTint", 0x1E2530, 0xECF2FB, 1},
    {T::MutedOutline, "mutedOutline", 0x8C9BB5, 0x7E8AA0, 1},
    {T::HighContrastInk, "highContrastInk", 0xC5D1E5, 0x46546A, 1},
    {T::SolidGround, "solidGround", 0x161A20, 0xF6F9FE, 1},
    {T::AccentWash, "accentWash", 0x80ABEB, 0x80ABEB, 0.07},
    {T::Scrim, "scrim", 0x000000, 0x000000, 0.35},
    {T::CardYoursFill, "cardYoursFill", 0x17191C, 0xFFFFFF, 1},
    {T::CardYoursBorder, "cardYoursBorder", 0x26282D, 0xE1E4E9, 1},
    {T::CardWorkingFill, "cardWorkingFill", 0x141A24, 0xF3F7FD, 1},
    {T::CardWorkingBorder, "cardWorkingBorder", 0x2A3B57, 0xCADAF0, 1},
    {T::CardNeedsYouFill, "cardNeedsYouFill", 0x18202C, 0xEEF4FC, 1},
    {T::CardWaitingBorder, "cardWaitingBorder", 0x3A3D44, 0xBFC6D0, 1},
    {T::CardSuccess, "cardSuccess", 0x8FBF8F, 0x4E8A4E, 1},
    {T::CardOverdue, "cardOverdue", 0xF0605A, 0xC24F61, 1},
};

// The theme's colours, read as QML reads them, in both appearances.
TEST(TokensTheme, EveryThemeColourInBothAppearances) {
    ASSERT_EQ(std::size(kTheme), size_t(Tokens::kThemeCount));
    test::KitWindow w("");
    ASSERT_TRUE(w.ready);
    Tokens& t = w.tokens();
    for (const bool dark : {true, false}) {
        t.setDark(dark);
        for (const ThemeRow& row : kTheme) {
            SCOPED_TRACE(std::string(row.property) + (dark ? " dark" : " light"));
            const QColor expected = QColor::fromRgb(dark ? row.dark : row.light);
            const QColor read = t.property(row.property).value<QColor>();
            EXPECT_EQ(read.rgb(), expected.rgb());
            EXPECT_NEAR(read.alphaF(), row.alpha, 0.002);
            EXPECT_EQ(Tokens::theme(row.role, dark), read);
            EXPECT_EQ(Tokens::themeFollowsAppearance(row.role), row.dark != row.light || row.role == T::Hairline);
        }
    }
}

// The kit's second names and the window frame's role names read the same colours.
TEST(TokensTheme, SecondNamesAreTheSameColours) {
    test::KitWindow w("");
    ASSERT_TRUE(w.ready);
    Tokens& t = w.tokens();
    const std::pair<const char*, const char*> aliases[] = {
        {"boxFill", "accentWash"},          {"boxFillSolid", "solidGround"}, {"boxContrastInk", "highContrastInk"},
        {"stone", "stoneBody"},             {"stoneShade", "stoneBelly"},    {"sidebarBg", "background"},
        {"pageBg", "deepBackground"},       {"divider", "hairline"},         {"textPrimary", "ink"},
        {"textSecondary", "secondaryInk"},  {"textFaint", "faintInk"},       {"focusRing", "accent"},
        {"sidebarIconSelected", "accent"},  {"emptyStateGlyph", "faintInk"},
    };
    for (const bool dark : {true, false}) {
        t.setDark(dark);
        for (const auto& [alias, name] : aliases) {
            SCOPED_TRACE(std::string(alias) + (dark ? " dark" : " light"));
            EXPECT_EQ(t.property(alias).value<QColor>(), t.property(name).value<QColor>());
        }
        EXPECT_EQ(t.destructive(), Tokens::forPriority(Priority::p1, dark));
    }
}

TEST(TokensSelectors, PriorityCardAndRoadmapTables) {
    struct Row {
        Priority p;
        QRgb priorityDark, priorityLight, cardDark, cardLight, roadmapDark, roadmapLight;
    };
    const Row rows[] = {
        {Priority::p1, 0xFF8276, 0xC3332A, 0xFF8276, 0xC24F61, 0x442223, 0xEFD0D0},
        {Priority::p2, 0xF2AE49, 0xB45B00, 0xC17D27, 0x8D5F27, 0x45341B, 0xFBE5C4},
        {Priority::p3, 0xB49AEF, 0x7753B8, 0xB49AEF, 0x7753B8, 0x333141, 0xE5E1F4},
        {Priority::p4, 0x676A6D, 0x878D95, 0x8C9BB5, 0x7E8AA0, 0x2A2C31, 0xE3E5EA},
    };
    test::KitWindow w("");
    ASSERT_TRUE(w.ready);
    Tokens& t = w.tokens();
    for (const Row& r : rows) {
        SCOPED_TRACE(label(r.p).toStdString());
        EXPECT_EQ(Tokens::forPriority(r.p, true).rgb(), QColor::fromRgb(r.priorityDark).rgb());
        EXPECT_EQ(Tokens::forPriority(r.p, false).rgb(), QColor::fromRgb(r.priorityLight).rgb());
        EXPECT_EQ(Tokens::forCardPriority(r.p, true).rgb(), QColor::fromRgb(r.cardDark).rgb());
        EXPECT_EQ(Tokens::forCardPriority(r.p, false).rgb(), QColor::fromRgb(r.cardLight).rgb());
        EXPECT_EQ(Tokens::roadmapTint(r.p, true).rgb(), QColor::fromRgb(r.roadmapDark).rgb());
        EXPECT_EQ(Tokens::roadmapTint(r.p, false).rgb(), QColor::fromRgb(r.roadmapLight).rgb());
        // The QML forms take the raw value and the appearance.
        EXPECT_EQ(t.forPriority(rawValue(r.p), true), Tokens::forPriority(r.p, true));
    }
    // Card p3 is the list p3; card p4 is the muted outline.
    EXPECT_EQ(Tokens::forCardPriority(Priority::p3, true), Tokens::forPriority(Priority::p3, true));
    EXPECT_EQ(Tokens::forCardPriority(Priority::p4, false), Tokens::theme(T::MutedOutline, false));
    // An out-of-range raw priority reads as p4.
    EXPECT_EQ(t.forPriority(9, true), Tokens::forPriority(Priority::p4, true));

    const std::pair<ProjectColor, QRgb> projects[] = {
        {ProjectColor::sage, 0x8FBF8F}, {ProjectColor::sand, 0xC9A87F}, {ProjectColor::blue, 0x80ABEB},
        {ProjectColor::lilac, 0xB79BC9}, {ProjectColor::rose, 0xD98C95}, {ProjectColor::slate, 0x8A94A3},
    };
    for (const auto& [color, rgb] : projects) {
        EXPECT_EQ(Tokens::forProject(color).rgb(), QColor::fromRgb(rgb).rgb());
        EXPECT_EQ(t.forProject(QString::fromUtf8(rawValue(color).data())), Tokens::forProject(color));
    }
    EXPECT_EQ(t.forProject(QStringLiteral("plaid")), Tokens::forProject(ProjectColor::slate));
}

TEST(TokensSizes, TheDeclaredScale) {
    EXPECT_EQ(Tokens::fontSizes(), (QList<qreal>{8, 9, 10, 11, 12, 13, 14, 15, 17, 20, 22, 28}));
    EXPECT_EQ(Tokens::radii(), (QList<qreal>{6, 8, 10, 12, 2}));
    EXPECT_EQ(Tokens::metrics(), (QList<qreal>{560, 52, 32}));
    for (const qreal size : {Tokens::fontSizeCaption(), Tokens::fontSizeSmall(), Tokens::fontSizeBody(),
                             Tokens::fontSizeRow(), Tokens::fontSizeEmphasis(), Tokens::fontSizeTitle()})
        EXPECT_TRUE(Tokens::fontSizes().contains(size)) << size;
    for (const qreal radius : {Tokens::radiusSmall(), Tokens::radiusRow(), Tokens::radiusControl(),
                               Tokens::radiusCard(), Tokens::radiusSheet()})
        EXPECT_TRUE(Tokens::radii().contains(radius)) << radius;
}

// The appearance: the app's setting wins; "System" follows the desktop and,
// without a desktop answer, the palette.
class TokensAppearance : public ::testing::Test {
protected:
    void SetUp() override { DesktopAppearance::install(&desktop); }
    void TearDown() override { DesktopAppearance::install(&quiet); }

    DesktopAppearance desktop;
    DesktopAppearance quiet;
};

TEST_F(TokensAppearance, SystemFollowsTheDesktopAndTheSettingWins) {
    desktop.setColorScheme(DesktopAppearance::ColorScheme::Dark);
    Tokens tokens;
    EXPECT_TRUE(tokens.dark());
    QSignalSpy flips(&tokens, &Tokens::appearanceChanged);

    desktop.setColorScheme(DesktopAppearance::ColorScheme::Light);
    EXPECT_FALSE(tokens.dark());
    EXPECT_EQ(flips.count(), 1);

    tokens.setAppearance(Tokens::Appearance::Dark);
    EXPECT_TRUE(tokens.dark());
    desktop.setColorScheme(DesktopAppearance::ColorScheme::Light);
    desktop.setColorScheme(DesktopAppearance::ColorScheme::NoPreference);
    EXPECT_TRUE(tokens.dark()) << "an explicit setting ignores the desktop";
    EXPECT_EQ(flips.count(), 2);

    tokens.setAppearance(Tokens::Appearance::System);
    desktop.setColorScheme(DesktopAppearance::ColorScheme::Dark);
    EXPECT_TRUE(tokens.dark());
    tokens.setDark(false);
    EXPECT_EQ(tokens.appearance(), Tokens::Appearance::Light);
}

TEST_F(TokensAppearance, AccessibilityInputsFollowTheDesktopUntilSet) {
    Tokens tokens;
    EXPECT_FALSE(tokens.reduceMotion());
    EXPECT_FALSE(tokens.increasedContrast());
    QSignalSpy motion(&tokens, &Tokens::reduceMotionChanged);
    QSignalSpy contrast(&tokens, &Tokens::increasedContrastChanged);

    desktop.setReduceMotion(true);
    desktop.setHighContrast(true);
    EXPECT_TRUE(tokens.reduceMotion());
    EXPECT_TRUE(tokens.increasedContrast());
    EXPECT_EQ(motion.count(), 1);
    EXPECT_EQ(contrast.count(), 1);

    tokens.setReduceMotion(false);
    desktop.setReduceMotion(std::nullopt);
    desktop.setReduceMotion(true);
    EXPECT_FALSE(tokens.reduceMotion()) << "the app's own value holds";
    tokens.resetReduceMotion();
    EXPECT_TRUE(tokens.reduceMotion());

    tokens.setTextScale(1.3);
    EXPECT_DOUBLE_EQ(tokens.textScale(), 1.3);
    tokens.setTextScale(0);
    tokens.setTextScale(std::nan(""));
    EXPECT_DOUBLE_EQ(tokens.textScale(), 1.3) << "a scale that would hide text is refused";
}

// A binding through a selector re-evaluates when the appearance flips,
// because it passes Tokens.dark.
TEST(TokensBindings, SelectorsFollowAFlipInBindings) {
    test::KitWindow w(R"(
        Rectangle { objectName: "box"; width: 10; height: 10
            color: Tokens.forPriority(1, Tokens.dark)
            border.color: Tokens.cardPriority(2, Tokens.dark) }
        Rectangle { objectName: "wash"; color: Tokens.boxFill })");
    ASSERT_TRUE(w.ready);
    QQuickItem* box = w.item(QStringLiteral("box"));
    ASSERT_NE(box, nullptr);
    for (const bool dark : {true, false, true}) {
        w.tokens().setDark(dark);
        EXPECT_EQ(box->property("color").value<QColor>(), Tokens::forPriority(Priority::p1, dark));
    }
    EXPECT_EQ(w.item(QStringLiteral("wash"))->property("color").value<QColor>(), Tokens::theme(T::AccentWash, true));
}

}  // namespace
}  // namespace qiro
