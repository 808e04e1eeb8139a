#pragma once
// The metrics of the boards, section headers and the roadmap host, in
// device-independent pixels, so their views carry no size of their own. QML
// reads them through the singleton `BoardStyle` of the module "QiroDesign";
// colours are the tokens'.

#include "Tokens.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class BoardStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal boardHeight READ boardHeight CONSTANT)  // a project board
    Q_PROPERTY(qreal boardPadding READ boardPadding CONSTANT)  // leading and trailing padding of a board and its header lines
    Q_PROPERTY(qreal columnSpacing READ columnSpacing CONSTANT)  // between board columns
    Q_PROPERTY(qreal columnStackSpacing READ columnStackSpacing CONSTANT)  // between a column's header and its cards
    Q_PROPERTY(qreal cardSpacing READ cardSpacing CONSTANT)  // between cards of a column
    Q_PROPERTY(qreal columnMinContent READ columnMinContent CONSTANT)  // least height of a column's cards
    Q_PROPERTY(qreal bottomSpacer READ bottomSpacer CONSTANT)  // empty room under the last card
    Q_PROPERTY(qreal addButtonTop READ addButtonTop CONSTANT)  // above the Add section button
    Q_PROPERTY(qreal addButtonSize READ addButtonSize CONSTANT)  // the Add section button
    Q_PROPERTY(qreal addSectionRoom READ addSectionRoom CONSTANT)  // after the last column, the button in it
    Q_PROPERTY(qreal compactHeaderHeight READ compactHeaderHeight CONSTANT)  // a board column's header
    Q_PROPERTY(qreal headerPadV READ headerPadV CONSTANT)  // above and below a list section header
    Q_PROPERTY(qreal headerSpacing READ headerSpacing CONSTANT)  // between a header's parts
    Q_PROPERTY(qreal chevronWidth READ chevronWidth CONSTANT)  // the collapse chevron's frame
    Q_PROPERTY(qreal chevronHeight READ chevronHeight CONSTANT)  // the collapse chevron's frame
    Q_PROPERTY(qreal chevronSize READ chevronSize CONSTANT)  // the collapse chevron
    Q_PROPERTY(qreal nameSize READ nameSize CONSTANT)  // a section's name
    Q_PROPERTY(qreal headerFontSize READ headerFontSize CONSTANT)  // a header's base text and its name field
    Q_PROPERTY(qreal badgeDot READ badgeDot CONSTANT)  // the needs-you dot
    Q_PROPERTY(qreal badgeSpacing READ badgeSpacing CONSTANT)  // between the needs-you dot and its text
    Q_PROPERTY(qreal countSize READ countSize CONSTANT)  // counts and the needs-you badge
    Q_PROPERTY(qreal menuTrigger READ menuTrigger CONSTANT)  // the section menu's trigger
    Q_PROPERTY(qreal slotHeight READ slotHeight CONSTANT)  // an open landing slot
    Q_PROPERTY(qreal slotMargin READ slotMargin CONSTANT)  // above and below an open slot
    Q_PROPERTY(qreal slotRadius READ slotRadius CONSTANT)  // a landing slot's corners
    Q_PROPERTY(qreal slotBorder READ slotBorder CONSTANT)  // a landing slot's outline
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)  // a card's corners
    Q_PROPERTY(qreal haloRadius READ haloRadius CONSTANT)  // a needs-you card's halo
    Q_PROPERTY(qreal haloOutset READ haloOutset CONSTANT)  // how far the halo reaches out
    Q_PROPERTY(qreal haloOpacity READ haloOpacity CONSTANT)  // the halo's accent
    Q_PROPERTY(qreal ringWidth READ ringWidth CONSTANT)  // the selected or targeted ring
    Q_PROPERTY(qreal waitingDash READ waitingDash CONSTANT)  // a waiting card's dash
    Q_PROPERTY(qreal waitingGap READ waitingGap CONSTANT)  // a waiting card's gap
    Q_PROPERTY(qreal shadowRadius READ shadowRadius CONSTANT)  // a card's shadow
    Q_PROPERTY(qreal shadowOffset READ shadowOffset CONSTANT)  // a card's shadow, downwards
    Q_PROPERTY(qreal yoursShadowDark READ yoursShadowDark CONSTANT)  // the shadow of your card in the dark
    Q_PROPERTY(qreal yoursShadowLight READ yoursShadowLight CONSTANT)  // the shadow of your card in the light
    Q_PROPERTY(qreal stateDuration READ stateDuration CONSTANT)  // a card's change of state (ms)
    Q_PROPERTY(qreal draggedOpacity READ draggedOpacity CONSTANT)  // the dragged card left in place
    Q_PROPERTY(qreal dragOutlineRadius READ dragOutlineRadius CONSTANT)  // the dragged card's outline
    Q_PROPERTY(qreal dragDash READ dragDash CONSTANT)  // the dragged card's dash and gap
    Q_PROPERTY(qreal cardStackSpacing READ cardStackSpacing CONSTANT)  // between a card's row, subtasks and detail line
    Q_PROPERTY(qreal subtaskIndent READ subtaskIndent CONSTANT)  // a card's subtasks
    Q_PROPERTY(qreal detailIndent READ detailIndent CONSTANT)  // a selected card's detail line
    Q_PROPERTY(qreal detailSize READ detailSize CONSTANT)  // the detail line
    Q_PROPERTY(qreal detailBottom READ detailBottom CONSTANT)  // under the detail line
    Q_PROPERTY(qreal cardPadding READ cardPadding CONSTANT)  // inside a card
    Q_PROPERTY(qreal cardBox READ cardBox CONSTANT)  // a card's completion box frame
    Q_PROPERTY(qreal cardTitleSize READ cardTitleSize CONSTANT)  // a card's title
    Q_PROPERTY(qreal cardMinHeight READ cardMinHeight CONSTANT)  // a card's least height
    Q_PROPERTY(qreal subtaskMinHeight READ subtaskMinHeight CONSTANT)  // a card's subtask row
    Q_PROPERTY(qreal groupStackSpacing READ groupStackSpacing CONSTANT)  // between a collection column's header and its cards
    Q_PROPERTY(qreal roadmapHeight READ roadmapHeight CONSTANT)  // the roadmap
    Q_PROPERTY(qreal roadmapBottomInset READ roadmapBottomInset CONSTANT)  // under the roadmap's content
    Q_PROPERTY(qreal workspaceTop READ workspaceTop CONSTANT)  // above a page workspace
    Q_PROPERTY(qreal readableWidth READ readableWidth CONSTANT)  // the widest a list workspace gets
    Q_PROPERTY(qreal readablePadding READ readablePadding CONSTANT)  // sideways padding of a list workspace
    Q_PROPERTY(qreal widePadding READ widePadding CONSTANT)  // sideways padding of the other workspaces
    Q_PROPERTY(qreal briefTop READ briefTop CONSTANT)  // the brief line tucks under the header
    Q_PROPERTY(qreal briefBottom READ briefBottom CONSTANT)  // under the brief line
    Q_PROPERTY(qreal dialogWidth READ dialogWidth CONSTANT)  // the delete dialog

public:
    using QObject::QObject;

    static constexpr qreal boardHeight() { return 750; }
    static constexpr qreal boardPadding() { return 28; }
    static constexpr qreal columnSpacing() { return 24; }
    static constexpr qreal columnStackSpacing() { return 8; }
    static constexpr qreal cardSpacing() { return 8; }
    static constexpr qreal columnMinContent() { return 660; }
    static constexpr qreal bottomSpacer() { return 80; }
    static constexpr qreal addButtonTop() { return 5; }
    // What the column width leaves after the last column (98 less the two
    // paddings): a board whose columns fit does not scroll sideways.
    static constexpr qreal addSectionRoom() { return 42; }
    static constexpr qreal addButtonSize() { return 28; }
    static constexpr qreal compactHeaderHeight() { return 34; }
    static constexpr qreal headerPadV() { return 8; }
    static constexpr qreal headerSpacing() { return 8; }
    static constexpr qreal chevronWidth() { return 16; }
    static constexpr qreal chevronHeight() { return 24; }
    static constexpr qreal chevronSize() { return 10; }
    static constexpr qreal nameSize() { return 15; }
    static constexpr qreal headerFontSize() { return 14; }
    static constexpr qreal badgeDot() { return 6; }
    static constexpr qreal badgeSpacing() { return 5; }
    static constexpr qreal countSize() { return 12; }
    static constexpr qreal menuTrigger() { return 24; }
    static constexpr qreal slotHeight() { return 54; }
    static constexpr qreal slotMargin() { return 3; }
    static constexpr qreal slotRadius() { return 6; }
    static constexpr qreal slotBorder() { return 1.4; }
    static constexpr qreal cardRadius() { return 10; }
    static constexpr qreal haloRadius() { return 13; }
    static constexpr qreal haloOutset() { return 3; }
    static constexpr qreal haloOpacity() { return 0.121569; }
    static constexpr qreal ringWidth() { return 2; }
    static constexpr qreal waitingDash() { return 4; }
    static constexpr qreal waitingGap() { return 3; }
    static constexpr qreal shadowRadius() { return 1; }
    static constexpr qreal shadowOffset() { return 1; }
    static constexpr qreal yoursShadowDark() { return 0.25098; }
    static constexpr qreal yoursShadowLight() { return 0.078431; }
    static constexpr qreal stateDuration() { return 200; }
    static constexpr qreal draggedOpacity() { return 0.22; }
    static constexpr qreal dragOutlineRadius() { return 6; }
    static constexpr qreal dragDash() { return 3; }
    static constexpr qreal cardStackSpacing() { return 4; }
    static constexpr qreal subtaskIndent() { return 20; }
    static constexpr qreal detailIndent() { return 34; }
    static constexpr qreal detailSize() { return 12; }
    static constexpr qreal detailBottom() { return 4; }
    static constexpr qreal cardPadding() { return 10; }
    static constexpr qreal cardBox() { return 20; }
    static constexpr qreal cardTitleSize() { return 14; }
    static constexpr qreal cardMinHeight() { return 40; }
    static constexpr qreal subtaskMinHeight() { return 32; }
    static constexpr qreal groupStackSpacing() { return 16; }
    static constexpr qreal roadmapHeight() { return 760; }
    static constexpr qreal roadmapBottomInset() { return 80; }
    // The page title sits where it does on a list page.
    static constexpr qreal workspaceTop() { return Tokens::toolbarHeight(); }
    static constexpr qreal readableWidth() { return 680; }
    static constexpr qreal readablePadding() { return 48; }
    static constexpr qreal widePadding() { return 28; }
    static constexpr qreal briefTop() { return -16; }
    static constexpr qreal briefBottom() { return 16; }
    static constexpr qreal dialogWidth() { return 440; }
};

}  // namespace qiro
