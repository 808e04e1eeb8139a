#pragma once
// The design tokens: the one source of colours, type sizes, radii and lengths
// for every view. QML reads them through the singleton `Tokens` of the module
// "QiroDesign"; views never carry a colour or size literal of their own.
//
// Colours come in two layers. The base palette (`Tokens::Base`) holds each
// colour's dark and light value; the semantic aliases exposed as properties
// name a role, part and state ("sidebarRowBgSelected") and resolve to one base
// colour for the current appearance. Flipping `dark` re-resolves every alias
// and emits appearanceChanged once.
//
// Main thread only, like the views that read it. The QML engine creates one
// instance per engine and owns it.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Tokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Appearance. Seeded from the platform palette until the app's own
    // appearance setting exists.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY appearanceChanged)

    // Semantic colours. Each line says where the colour is used.
    Q_PROPERTY(QColor sidebarBg READ sidebarBg NOTIFY appearanceChanged)            // sidebar column fill
    Q_PROPERTY(QColor pageBg READ pageBg NOTIFY appearanceChanged)                  // page column and window fill
    Q_PROPERTY(QColor divider READ divider NOTIFY appearanceChanged)                // column divider, header rules
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY appearanceChanged)        // titles, row labels
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY appearanceChanged)    // subtitles, details, counts
    Q_PROPERTY(QColor textFaint READ textFaint NOTIFY appearanceChanged)            // hints and disabled text
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)                  // selection marks, links
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY appearanceChanged)            // keyboard focus outline
    Q_PROPERTY(QColor sidebarCaption READ sidebarCaption NOTIFY appearanceChanged)  // sidebar section headers
    Q_PROPERTY(QColor sidebarIcon READ sidebarIcon NOTIFY appearanceChanged)        // sidebar row glyph
    Q_PROPERTY(QColor sidebarIconSelected READ sidebarIconSelected NOTIFY appearanceChanged)    // selected row glyph
    Q_PROPERTY(QColor sidebarRowBgSelected READ sidebarRowBgSelected NOTIFY appearanceChanged)  // selected row wash
    Q_PROPERTY(QColor sidebarRowBgPressed READ sidebarRowBgPressed NOTIFY appearanceChanged)    // row while pressed
    Q_PROPERTY(QColor emptyStateGlyph READ emptyStateGlyph NOTIFY appearanceChanged)            // empty page glyph

    // Type sizes, in device-independent pixels.
    Q_PROPERTY(qreal fontSizeCaption READ fontSizeCaption CONSTANT)    // section captions
    Q_PROPERTY(qreal fontSizeSmall READ fontSizeSmall CONSTANT)        // counts, secondary labels
    Q_PROPERTY(qreal fontSizeBody READ fontSizeBody CONSTANT)          // body text, subtitles, details
    Q_PROPERTY(qreal fontSizeRow READ fontSizeRow CONSTANT)            // sidebar and list rows
    Q_PROPERTY(qreal fontSizeEmphasis READ fontSizeEmphasis CONSTANT)  // empty-state titles
    Q_PROPERTY(qreal fontSizeTitle READ fontSizeTitle CONSTANT)        // page titles
    Q_PROPERTY(qreal trackingCaption READ trackingCaption CONSTANT)    // letter spacing of captions
    Q_PROPERTY(qreal trackingTitle READ trackingTitle CONSTANT)        // letter spacing of page titles

    // Corner radii.
    Q_PROPERTY(qreal radiusSmall READ radiusSmall CONSTANT)      // chips and marks
    Q_PROPERTY(qreal radiusRow READ radiusRow CONSTANT)          // sidebar rows, segments
    Q_PROPERTY(qreal radiusControl READ radiusControl CONSTANT)  // buttons and fields
    Q_PROPERTY(qreal radiusCard READ radiusCard CONSTANT)        // cards and pop-overs
    Q_PROPERTY(qreal radiusSheet READ radiusSheet CONSTANT)      // dialogs and sheets

    // Lengths.
    Q_PROPERTY(qreal windowWidth READ windowWidth CONSTANT)  // main window at first start
    Q_PROPERTY(qreal windowHeight READ windowHeight CONSTANT)
    Q_PROPERTY(qreal windowMinWidth READ windowMinWidth CONSTANT)  // smallest main window
    Q_PROPERTY(qreal windowMinHeight READ windowMinHeight CONSTANT)
    Q_PROPERTY(qreal sidebarWidth READ sidebarWidth CONSTANT)      // sidebar column
    Q_PROPERTY(qreal hairline READ hairline CONSTANT)              // dividers and rules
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
    Q_PROPERTY(qreal spacingSection READ spacingSection CONSTANT)  // below a page header, around an empty state
    Q_PROPERTY(qreal emptyGlyphSize READ emptyGlyphSize CONSTANT)  // glyph above an empty page's message

public:
    // The base palette, in the order of its table in Tokens.cpp.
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
    };

    // The colour of a base entry in the given appearance. Pure; any thread.
    static QColor base(Base entry, bool dark);

    explicit Tokens(QObject* parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool dark);

    QColor sidebarBg() const { return pick(Base::Background); }
    QColor pageBg() const { return pick(Base::DeepBackground); }
    QColor divider() const { return pick(Base::Hairline); }
    QColor textPrimary() const { return pick(Base::Ink); }
    QColor textSecondary() const { return pick(Base::SecondaryInk); }
    QColor textFaint() const { return pick(Base::FaintInk); }
    QColor accent() const { return pick(Base::Accent); }
    QColor focusRing() const { return pick(Base::Accent); }
    QColor sidebarCaption() const { return pick(Base::SecondaryInk); }
    QColor sidebarIcon() const { return pick(Base::SecondaryInk); }
    QColor sidebarIconSelected() const { return pick(Base::Accent); }
    QColor sidebarRowBgSelected() const { return withAlpha(pick(Base::Accent), 0.16); }
    QColor sidebarRowBgPressed() const { return withAlpha(pick(Base::Ink), 0.08); }
    QColor emptyStateGlyph() const { return pick(Base::FaintInk); }

    static constexpr qreal fontSizeCaption() { return 11; }
    static constexpr qreal fontSizeSmall() { return 12; }
    static constexpr qreal fontSizeBody() { return 13; }
    static constexpr qreal fontSizeRow() { return 14; }
    static constexpr qreal fontSizeEmphasis() { return 15; }
    static constexpr qreal fontSizeTitle() { return 28; }
    static constexpr qreal trackingCaption() { return 0.66; }
    static constexpr qreal trackingTitle() { return -0.56; }

    static constexpr qreal radiusSmall() { return 2; }
    static constexpr qreal radiusRow() { return 6; }
    static constexpr qreal radiusControl() { return 8; }
    static constexpr qreal radiusCard() { return 10; }
    static constexpr qreal radiusSheet() { return 12; }

    static constexpr qreal windowWidth() { return 1280; }
    static constexpr qreal windowHeight() { return 800; }
    static constexpr qreal windowMinWidth() { return 760; }
    static constexpr qreal windowMinHeight() { return 480; }
    static constexpr qreal sidebarWidth() { return 248; }
    static constexpr qreal hairline() { return 1; }
    static constexpr qreal sidebarInset() { return 10; }
    static constexpr qreal sidebarTop() { return 22; }
    static constexpr qreal rowInsetV() { return 7; }
    static constexpr qreal rowSpacing() { return 2; }
    static constexpr qreal glyphSize() { return 18; }
    static constexpr qreal countWidth() { return 24; }
    static constexpr qreal toolbarHeight() { return 52; }
    static constexpr qreal pageInset() { return 32; }
    static constexpr qreal readableWidth() { return 560; }
    static constexpr qreal spacingTight() { return 6; }
    static constexpr qreal spacingLabel() { return 10; }
    static constexpr qreal spacingGroup() { return 12; }
    static constexpr qreal spacingSection() { return 28; }
    static constexpr qreal emptyGlyphSize() { return 32; }

Q_SIGNALS:
    void appearanceChanged();

private:
    QColor pick(Base entry) const { return base(entry, m_dark); }
    static QColor withAlpha(QColor color, qreal alpha);

    bool m_dark = false;
};

}  // namespace qiro
