#pragma once
// The design tokens: the one source of colours, type sizes, radii and lengths
// for every view. QML reads them through the singleton `Tokens` of the module
// "QiroDesign"; views never carry a colour or size literal of their own.
//
// Colours come in three layers:
//  1. The constants (`Tokens::Base`): 75 fixed colours, each belonging to the
//     dark set or the light set (most names exist in both). `base(entry,
//     dark)` reads one; QML reads them with `Tokens.constant("accent", dark)`.
//  2. The theme (`Tokens::Theme`): the colours views use. Each follows the
//     appearance (dark constant in a dark appearance, light constant
//     otherwise) or is fixed (a constant under a second name, or a constant
//     at a reduced opacity). Exposed as properties under the theme's names
//     (`ink`, `surfaceAlt`, `accentWash`, `cardYoursFill`, ...), plus a few
//     second names the kit uses (`boxFill`, `stone`, ...) and the role names
//     of the first window (`sidebarBg`, `textPrimary`, ...).
//  3. The selectors (`forPriority`, `roadmapTint`, `forProject`; the board
//     cards' `forCardPriority` is C++ only). In QML they take the appearance
//     as an argument (`Tokens.forPriority(1, Tokens.dark)`): a method call
//     registers no binding dependency, the `Tokens.dark` argument does.
//
// Inputs: `appearance` (System, Light, Dark; the app's setting), and the
// accessibility inputs `reduceMotion`, `increasedContrast`,
// `reduceTransparency` and `textScale`. With `appearance` System the
// appearance follows the desktop (DesktopAppearance); reduce motion and
// contrast follow the desktop until the app sets them.
//
// Main thread only, like the views that read it. The QML engine creates one
// instance per engine and owns it. The static functions are pure and may be
// called from any thread.

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <optional>

namespace qiro {

enum class Priority : std::uint8_t;
enum class ProjectColor;

class Tokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The app's appearance setting.
    enum class Appearance { System, Light, Dark };
    Q_ENUM(Appearance)

private:
    // MARK: Inputs
    Q_PROPERTY(Appearance appearance READ appearance WRITE setAppearance NOTIFY appearanceSettingChanged)
    // The resolved appearance. Writing it sets `appearance` to Dark or Light.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY appearanceChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion RESET resetReduceMotion NOTIFY
                   reduceMotionChanged)
    Q_PROPERTY(bool increasedContrast READ increasedContrast WRITE setIncreasedContrast RESET resetIncreasedContrast
                   NOTIFY increasedContrastChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY
                   reduceTransparencyChanged)
    // Factor every text size is multiplied by (1.0 at the standard size).
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)

    // MARK: Theme colours; each line says where the colour is used.
    Q_PROPERTY(QColor deepBackground READ deepBackground NOTIFY appearanceChanged)  // deepest level: panels, sheets, fields, tracks
    Q_PROPERTY(QColor background READ background NOTIFY appearanceChanged)          // page level: sidebar, task pane, day calendar
    Q_PROPERTY(QColor surfaceAlt READ surfaceAlt NOTIFY appearanceChanged)          // capture palette, command bar, account menu
    Q_PROPERTY(QColor surface READ surface NOTIFY appearanceChanged)                // raised: kit controls, dialog, menus, header
    Q_PROPERTY(QColor fixedGraphite READ fixedGraphite NOTIFY appearanceChanged)    // lettered mark of the task conversation
    Q_PROPERTY(QColor strongHairline READ strongHairline NOTIFY appearanceChanged)  // declared; nothing reads it yet
    Q_PROPERTY(QColor hairline READ hairline NOTIFY appearanceChanged)              // lines, resting borders, quiet fills
    Q_PROPERTY(QColor raisedFill READ raisedFill NOTIFY appearanceChanged)          // the owner's message bubbles
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)                        // primary text
    Q_PROPERTY(QColor secondaryInk READ secondaryInk NOTIFY appearanceChanged)      // secondary text, chevrons, scroll knob
    Q_PROPERTY(QColor strongInk READ strongInk NOTIFY appearanceChanged)            // emphasised text
    Q_PROPERTY(QColor faintInk READ faintInk NOTIFY appearanceChanged)              // faint text, placeholders
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)                  // focus borders, selection, marks
    Q_PROPERTY(QColor platformAccent READ platformAccent NOTIFY appearanceChanged)  // declared; nothing reads it yet
    Q_PROPERTY(QColor stoneBody READ stoneBody NOTIFY appearanceChanged)            // cairn stones
    Q_PROPERTY(QColor stoneBelly READ stoneBelly NOTIFY appearanceChanged)          // cairn stone bellies
    Q_PROPERTY(QColor fixedDeepBackground READ fixedDeepBackground NOTIFY appearanceChanged)  // declared; nothing reads it yet
    Q_PROPERTY(QColor startOutline READ startOutline NOTIFY appearanceChanged)      // 1.5-pt outline of the start page
    Q_PROPERTY(QColor selectionTint READ selectionTint NOTIFY appearanceChanged)    // targeted areas of board and day grid
    Q_PROPERTY(QColor mutedOutline READ mutedOutline NOTIFY appearanceChanged)      // box outline in row pictures; card p4
    Q_PROPERTY(QColor highContrastInk READ highContrastInk NOTIFY appearanceChanged)  // ring and glyph with increased contrast
    Q_PROPERTY(QColor solidGround READ solidGround NOTIFY appearanceChanged)        // opaque ground of ring and glyph
    Q_PROPERTY(QColor accentWash READ accentWash NOTIFY appearanceChanged)          // translucent ground of ring and glyph
    Q_PROPERTY(QColor scrim READ scrim NOTIFY appearanceChanged)                    // dims the window behind overlays

    // Board cards and rows drawn as cards.
    Q_PROPERTY(QColor cardYoursFill READ cardYoursFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardYoursBorder READ cardYoursBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardWorkingFill READ cardWorkingFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardWorkingBorder READ cardWorkingBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardNeedsYouFill READ cardNeedsYouFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardWaitingBorder READ cardWaitingBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardSuccess READ cardSuccess NOTIFY appearanceChanged)  // positive state of a card or row
    Q_PROPERTY(QColor cardOverdue READ cardOverdue NOTIFY appearanceChanged)  // overdue due label

    // Second names the kit uses for the same colours.
    Q_PROPERTY(QColor boxFill READ accentWash NOTIFY appearanceChanged)             // completion box, glyph head
    Q_PROPERTY(QColor boxFillSolid READ solidGround NOTIFY appearanceChanged)       // the same, opaque
    Q_PROPERTY(QColor boxContrastInk READ highContrastInk NOTIFY appearanceChanged)  // box outline, increased contrast
    Q_PROPERTY(QColor stone READ stoneBody NOTIFY appearanceChanged)
    Q_PROPERTY(QColor stoneShade READ stoneBelly NOTIFY appearanceChanged)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY appearanceChanged)  // p1 red: destructive buttons, error lines

    // Role names of the window frame.
    Q_PROPERTY(QColor sidebarBg READ background NOTIFY appearanceChanged)           // sidebar column fill
    Q_PROPERTY(QColor pageBg READ deepBackground NOTIFY appearanceChanged)          // page column and window fill
    Q_PROPERTY(QColor divider READ hairline NOTIFY appearanceChanged)               // column divider, header rules
    Q_PROPERTY(QColor textPrimary READ ink NOTIFY appearanceChanged)                // titles, row labels
    Q_PROPERTY(QColor textSecondary READ secondaryInk NOTIFY appearanceChanged)     // subtitles, details, counts
    Q_PROPERTY(QColor textFaint READ faintInk NOTIFY appearanceChanged)             // hints and disabled text
    Q_PROPERTY(QColor focusRing READ accent NOTIFY appearanceChanged)               // keyboard focus outline
    Q_PROPERTY(QColor sidebarCaption READ secondaryInk NOTIFY appearanceChanged)    // sidebar section headers
    Q_PROPERTY(QColor sidebarIcon READ secondaryInk NOTIFY appearanceChanged)       // sidebar row glyph
    Q_PROPERTY(QColor sidebarIconSelected READ accent NOTIFY appearanceChanged)     // selected row glyph
    Q_PROPERTY(QColor sidebarRowBgSelected READ sidebarRowBgSelected NOTIFY appearanceChanged)  // selected row wash
    Q_PROPERTY(QColor sidebarRowBgPressed READ sidebarRowBgPressed NOTIFY appearanceChanged)    // row while pressed
    Q_PROPERTY(QColor emptyStateGlyph READ faintInk NOTIFY appearanceChanged)       // empty page glyph

    // MARK: Size scale, as declared (device-independent pixels).
    Q_PROPERTY(QList<qreal> fontSizes READ fontSizes CONSTANT)
    Q_PROPERTY(QList<qreal> radii READ radii CONSTANT)
    Q_PROPERTY(QList<qreal> metrics READ metrics CONSTANT)

    // Type sizes, from the scale.
    Q_PROPERTY(qreal fontSizeCaption READ fontSizeCaption CONSTANT)    // section captions
    Q_PROPERTY(qreal fontSizeSmall READ fontSizeSmall CONSTANT)        // counts, secondary labels
    Q_PROPERTY(qreal fontSizeBody READ fontSizeBody CONSTANT)          // body text, subtitles, details
    Q_PROPERTY(qreal fontSizeRow READ fontSizeRow CONSTANT)            // sidebar and list rows
    Q_PROPERTY(qreal fontSizeEmphasis READ fontSizeEmphasis CONSTANT)  // empty-state titles
    Q_PROPERTY(qreal fontSizeTitle READ fontSizeTitle CONSTANT)        // page titles
    Q_PROPERTY(qreal trackingCaption READ trackingCaption CONSTANT)    // letter spacing of captions
    Q_PROPERTY(qreal trackingTitle READ trackingTitle CONSTANT)        // letter spacing of page titles

    // Corner radii, from the scale.
    Q_PROPERTY(qreal radiusSmall READ radiusSmall CONSTANT)      // chips and marks
    Q_PROPERTY(qreal radiusRow READ radiusRow CONSTANT)          // sidebar rows, segments, buttons
    Q_PROPERTY(qreal radiusControl READ radiusControl CONSTANT)  // fields
    Q_PROPERTY(qreal radiusCard READ radiusCard CONSTANT)        // cards and pop-overs
    Q_PROPERTY(qreal radiusSheet READ radiusSheet CONSTANT)      // dialogs and sheets

    // Lengths.
    Q_PROPERTY(qreal windowWidth READ windowWidth CONSTANT)  // main window at first start
    Q_PROPERTY(qreal windowHeight READ windowHeight CONSTANT)
    Q_PROPERTY(qreal windowMinWidth READ windowMinWidth CONSTANT)  // smallest main window
    Q_PROPERTY(qreal windowMinHeight READ windowMinHeight CONSTANT)
    Q_PROPERTY(qreal sidebarWidth READ sidebarWidth CONSTANT)      // sidebar column
    Q_PROPERTY(qreal hairlineWidth READ hairlineWidth CONSTANT)    // dividers, rules, borders
    Q_PROPERTY(qreal sidebarInset READ sidebarInset CONSTANT)      // sidebar side padding, row side insets
    Q_PROPERTY(qreal sidebarTop READ sidebarTop CONSTANT)          // space above the first sidebar row
    Q_PROPERTY(qreal rowInsetV READ rowInsetV CONSTANT)            // space above and below a sidebar row's label
    Q_PROPERTY(qreal rowSpacing READ rowSpacing CONSTANT)          // between sidebar rows
    Q_PROPERTY(qreal glyphSize READ glyphSize CONSTANT)            // row glyph cell
    Q_PROPERTY(qreal countWidth READ countWidth CONSTANT)          // column reserved for a row's count
    Q_PROPERTY(qreal toolbarHeight READ toolbarHeight CONSTANT)    // strip above the page header
    Q_PROPERTY(qreal pageInset READ pageInset CONSTANT)            // page side padding
    Q_PROPERTY(qreal readableWidth READ readableWidth CONSTANT)    // widest block of running text
    Q_PROPERTY(qreal spacingTight READ spacingTight CONSTANT)      // title above its detail
    Q_PROPERTY(qreal spacingLabel READ spacingLabel CONSTANT)      // glyph beside its label
    Q_PROPERTY(qreal spacingGroup READ spacingGroup CONSTANT)      // title beside its subtitle
    Q_PROPERTY(qreal spacingSection READ spacingSection CONSTANT)  // below a page header
    Q_PROPERTY(qreal emptyGlyphSize READ emptyGlyphSize CONSTANT)  // glyph above an empty page's message
    Q_PROPERTY(qreal disabledOpacity READ disabledOpacity CONSTANT)  // a disabled kit control
    // The undo toast's card: padding, widest card, free space beside and below it.
    Q_PROPERTY(qreal toastPaddingH READ toastPaddingH CONSTANT)
    Q_PROPERTY(qreal toastPaddingV READ toastPaddingV CONSTANT)
    Q_PROPERTY(qreal toastMaxWidth READ toastMaxWidth CONSTANT)
    Q_PROPERTY(qreal toastSideInset READ toastSideInset CONSTANT)
    Q_PROPERTY(qreal toastBottomInset READ toastBottomInset CONSTANT)
    // A short transition (a card sliding in or out), in milliseconds.
    Q_PROPERTY(int motionShort READ motionShort CONSTANT)

public:
    // The constants. Most names exist in both sets; a few in one only (see
    // `hasBase`). Order: plain members, then the groups.
    enum class Base {
        DeepBackground,
        Background,
        Surface,
        Hairline,
        StrongHairline,
        RaisedFill,
        Ink,
        StrongInk,
        SecondaryInk,
        FaintInk,
        Accent,
        SelectionTint,
        StoneBody,
        StoneBelly,
        MutedOutline,
        HighContrastInk,
        SolidGround,
        Black,
        Red,
        Amber,
        PriorityP1,
        PriorityP2,
        PriorityP3,
        PriorityP4,
        ProjectSage,
        ProjectSand,
        ProjectBlue,
        ProjectLilac,
        ProjectRose,
        ProjectSlate,
        RoadmapP1,
        RoadmapP2,
        RoadmapP3,
        RoadmapP4,
        CardYoursFill,
        CardYoursBorder,
        CardWorkingFill,
        CardWorkingBorder,
        CardNeedsYouFill,
        CardWaitingBorder,
        CardSuccess,
        CardOverdue,
        CardPriority1,
        CardPriority2,
    };
    static constexpr int kBaseCount = int(Base::CardPriority2) + 1;

    // The theme colours, in the order of the theme table in Tokens.cpp.
    enum class Theme {
        DeepBackground,
        Background,
        SurfaceAlt,
        Surface,
        FixedGraphite,
        StrongHairline,
        Hairline,
        RaisedFill,
        Ink,
        SecondaryInk,
        StrongInk,
        FaintInk,
        Accent,
        PlatformAccent,
        StoneBody,
        StoneBelly,
        FixedDeepBackground,
        StartOutline,
        SelectionTint,
        MutedOutline,
        HighContrastInk,
        SolidGround,
        AccentWash,
        Scrim,
        CardYoursFill,
        CardYoursBorder,
        CardWorkingFill,
        CardWorkingBorder,
        CardNeedsYouFill,
        CardWaitingBorder,
        CardSuccess,
        CardOverdue,
    };
    static constexpr int kThemeCount = int(Theme::CardOverdue) + 1;

    // The constant of the dark set (`dark` true) or the light set; an invalid
    // colour when that set has no such member (see `hasBase`). Pure.
    static QColor base(Base entry, bool dark);
    static bool hasBase(Base entry, bool dark);
    // The constant's name within its set: "accent", "Priority.p1", "Card.yoursFill".
    static QString baseName(Base entry);
    static std::optional<Base> baseNamed(const QString& name);

    // A theme colour in the given appearance. Pure.
    static QColor theme(Theme role, bool dark);
    // False for the fixed colours, which look the same in both appearances.
    static bool themeFollowsAppearance(Theme role);

    // The selectors. Pure.
    static QColor forPriority(Priority priority, bool dark);
    static QColor forCardPriority(Priority priority, bool dark);
    static QColor roadmapTint(Priority priority, bool dark);
    static QColor forProject(ProjectColor color);

    // The size scale, in declaration order.
    static constexpr std::array<qreal, 12> kFontSizes{8, 9, 10, 11, 12, 13, 14, 15, 17, 20, 22, 28};
    static constexpr std::array<qreal, 5> kRadii{6, 8, 10, 12, 2};
    static constexpr std::array<qreal, 3> kMetrics{560, 52, 32};

    explicit Tokens(QObject* parent = nullptr);

    // MARK: Inputs
    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance appearance);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool reduceMotion() const { return m_reduceMotion.value_or(m_desktopReduceMotion); }
    void setReduceMotion(bool on);
    void resetReduceMotion();
    bool increasedContrast() const { return m_increasedContrast.value_or(m_desktopContrast); }
    void setIncreasedContrast(bool on);
    void resetIncreasedContrast();
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceTransparency(bool on);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    // MARK: QML access to constants and selectors
    // `name` as `baseName` gives it; an invalid colour for an unknown name.
    Q_INVOKABLE QColor constant(const QString& name, bool dark) const;
    // `priority` 1 to 4 (p1 to p4); anything else reads as p4.
    Q_INVOKABLE QColor forPriority(int priority, bool dark) const;
    // `color` a project colour's stored name ("sage"); slate for anything else.
    Q_INVOKABLE QColor forProject(const QString& color) const;
    // A colour at another opacity (the kit's tints: 0.10 hover, 0.14 selected, 0.22 pressed).
    Q_INVOKABLE QColor alpha(const QColor& color, qreal opacity) const { return withAlpha(color, opacity); }

    // MARK: Theme colours
    QColor deepBackground() const { return pick(Theme::DeepBackground); }
    QColor background() const { return pick(Theme::Background); }
    QColor surfaceAlt() const { return pick(Theme::SurfaceAlt); }
    QColor surface() const { return pick(Theme::Surface); }
    QColor fixedGraphite() const { return pick(Theme::FixedGraphite); }
    QColor strongHairline() const { return pick(Theme::StrongHairline); }
    QColor hairline() const { return pick(Theme::Hairline); }
    QColor raisedFill() const { return pick(Theme::RaisedFill); }
    QColor ink() const { return pick(Theme::Ink); }
    QColor secondaryInk() const { return pick(Theme::SecondaryInk); }
    QColor strongInk() const { return pick(Theme::StrongInk); }
    QColor faintInk() const { return pick(Theme::FaintInk); }
    QColor accent() const { return pick(Theme::Accent); }
    QColor platformAccent() const { return pick(Theme::PlatformAccent); }
    QColor stoneBody() const { return pick(Theme::StoneBody); }
    QColor stoneBelly() const { return pick(Theme::StoneBelly); }
    QColor fixedDeepBackground() const { return pick(Theme::FixedDeepBackground); }
    QColor startOutline() const { return pick(Theme::StartOutline); }
    QColor selectionTint() const { return pick(Theme::SelectionTint); }
    QColor mutedOutline() const { return pick(Theme::MutedOutline); }
    QColor highContrastInk() const { return pick(Theme::HighContrastInk); }
    QColor solidGround() const { return pick(Theme::SolidGround); }
    QColor accentWash() const { return pick(Theme::AccentWash); }
    QColor scrim() const { return pick(Theme::Scrim); }
    QColor cardYoursFill() const { return pick(Theme::CardYoursFill); }
    QColor cardYoursBorder() const { return pick(Theme::CardYoursBorder); }
    QColor cardWorkingFill() const { return pick(Theme::CardWorkingFill); }
    QColor cardWorkingBorder() const { return pick(Theme::CardWorkingBorder); }
    QColor cardNeedsYouFill() const { return pick(Theme::CardNeedsYouFill); }
    QColor cardWaitingBorder() const { return pick(Theme::CardWaitingBorder); }
    QColor cardSuccess() const { return pick(Theme::CardSuccess); }
    QColor cardOverdue() const { return pick(Theme::CardOverdue); }
    QColor destructive() const;
    QColor sidebarRowBgSelected() const { return withAlpha(accent(), 0.14); }
    QColor sidebarRowBgPressed() const { return withAlpha(ink(), 0.08); }

    // MARK: Sizes
    static QList<qreal> fontSizes() { return {kFontSizes.begin(), kFontSizes.end()}; }
    static QList<qreal> radii() { return {kRadii.begin(), kRadii.end()}; }
    static QList<qreal> metrics() { return {kMetrics.begin(), kMetrics.end()}; }

    static constexpr qreal fontSizeCaption() { return kFontSizes[3]; }    // 11
    static constexpr qreal fontSizeSmall() { return kFontSizes[4]; }      // 12
    static constexpr qreal fontSizeBody() { return kFontSizes[5]; }       // 13
    static constexpr qreal fontSizeRow() { return kFontSizes[6]; }        // 14
    static constexpr qreal fontSizeEmphasis() { return kFontSizes[7]; }   // 15
    static constexpr qreal fontSizeTitle() { return kFontSizes[11]; }     // 28
    static constexpr qreal trackingCaption() { return 0.66; }
    static constexpr qreal trackingTitle() { return -0.56; }

    static constexpr qreal radiusSmall() { return kRadii[4]; }    // 2
    static constexpr qreal radiusRow() { return kRadii[0]; }      // 6
    static constexpr qreal radiusControl() { return kRadii[1]; }  // 8
    static constexpr qreal radiusCard() { return kRadii[2]; }     // 10
    static constexpr qreal radiusSheet() { return kRadii[3]; }    // 12

    static constexpr qreal readableWidth() { return kMetrics[0]; }  // 560
    static constexpr qreal toolbarHeight() { return kMetrics[1]; }  // 52
    static constexpr qreal pageInset() { return kMetrics[2]; }      // 32

    static constexpr qreal windowWidth() { return 1280; }
    static constexpr qreal windowHeight() { return 800; }
    static constexpr qreal windowMinWidth() { return 760; }
    static constexpr qreal windowMinHeight() { return 480; }
    static constexpr qreal sidebarWidth() { return 248; }
    static constexpr qreal hairlineWidth() { return 1; }
    static constexpr qreal sidebarInset() { return 10; }
    static constexpr qreal sidebarTop() { return 22; }
    static constexpr qreal rowInsetV() { return 7; }
    static constexpr qreal rowSpacing() { return 2; }
    static constexpr qreal glyphSize() { return 18; }
    static constexpr qreal countWidth() { return 24; }
    static constexpr qreal spacingTight() { return 6; }
    static constexpr qreal spacingLabel() { return 10; }
    static constexpr qreal spacingGroup() { return 12; }
    static constexpr qreal spacingSection() { return 28; }
    static constexpr qreal emptyGlyphSize() { return 32; }
    static constexpr qreal disabledOpacity() { return 0.45; }
    static constexpr qreal toastPaddingH() { return 14; }
    static constexpr qreal toastPaddingV() { return 9; }
    static constexpr qreal toastMaxWidth() { return 520; }
    static constexpr qreal toastSideInset() { return 24; }
    static constexpr qreal toastBottomInset() { return 76; }
    static constexpr int motionShort() { return 180; }

    static QColor withAlpha(QColor color, qreal alpha);

Q_SIGNALS:
    // The resolved appearance flipped: every colour property changed.
    void appearanceChanged();
    void appearanceSettingChanged();
    void reduceMotionChanged();
    void increasedContrastChanged();
    void reduceTransparencyChanged();
    void textScaleChanged();

private:
    QColor pick(Theme role) const { return theme(role, m_dark); }
    void followDesktop();
    void resolveAppearance();

    Appearance m_appearance = Appearance::System;
    bool m_dark = false;
    bool m_desktopReduceMotion = false;
    bool m_desktopContrast = false;
    std::optional<bool> m_reduceMotion;       // set by the app; none follows the desktop
    std::optional<bool> m_increasedContrast;  // set by the app; none follows the desktop
    bool m_reduceTransparency = false;
    qreal m_textScale = 1.0;
};

}  // namespace qiro
