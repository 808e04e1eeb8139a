import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QiroDesign

// The kit's one push button, in five kinds:
//  - Quiet: the ordinary button, surface fill and hairline border;
//  - Filled: the emphasised button, accent tint at 0.14;
//  - Destructive: red (p1) text;
//  - Menu: a full-width row inside a menu, clear until hovered (0.10);
//  - Bare: the label alone (icon buttons, custom faces), dimmed when pressed.
// Pressed fills 0.22 accent; keyboard focus draws a 1-point accent border
// (a ring 3 outside the label for Bare); disabled draws the whole control at
// 0.45 (Bare: the label only). Nothing animates; the whole rectangle takes
// clicks. A button inside a menu closes the menu after its click handlers
// unless `keepsMenuOpen` (a nested menu's trigger).
T.Button {
    id: control

    enum Kind { Quiet, Filled, Destructive, Menu, Bare }
    enum Role { RoleNone, RoleCancel, RoleDestructive }

    property int kind: KivButton.Quiet
    // A destructive role draws red text whatever the kind.
    property int role: KivButton.RoleNone
    // Glyphs before and after the label (symbol names of the icon set).
    property string glyph
    property string trailingGlyph
    property real glyphSize: 14
    property real trailingGlyphSize: 11
    property color glyphColor: textColor
    property color trailingGlyphColor: Tokens.secondaryInk
    // The look of each state, overridable to show a state in the gallery.
    property bool drawHovered: hovered
    property bool drawPressed: down
    property bool drawFocused: visualFocus
    property bool keepsMenuOpen: false

    readonly property bool bare: kind === KivButton.Bare
    readonly property bool menuRow: kind === KivButton.Menu
    readonly property color textColor: kind === KivButton.Destructive || role === KivButton.RoleDestructive
                                       ? Tokens.destructive : Tokens.ink
    // The menu surface this button sits in, if any.
    readonly property Item menuSurface: {
        for (let p = control.parent; p; p = p.parent) {
            if (p.kivMenuSurface === true)
                return p
        }
        return null
    }
    readonly property bool inMenu: menuSurface !== null

    function closeMenuAfterClick() {
        if (!control.keepsMenuOpen && control.menuSurface)
            control.menuSurface.dismiss()
    }

    // Runs after the handlers declared on the button, so its action comes first.
    Component.onCompleted: clicked.connect(closeMenuAfterClick)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.pixelSize: 13 * Tokens.textScale
    spacing: 6
    leftPadding: bare ? 0 : 10
    rightPadding: bare ? 0 : 10
    topPadding: bare ? 0 : 7
    bottomPadding: bare ? 0 : 7
    // The bare focus ring lies 3 outside the label.
    leftInset: bare ? -3 : 0
    rightInset: bare ? -3 : 0
    topInset: bare ? -3 : 0
    bottomInset: bare ? -3 : 0
    opacity: bare || enabled ? 1 : Tokens.disabledOpacity

    Accessible.name: text

    contentItem: RowLayout {
        spacing: control.spacing

        Glyph {
            visible: control.glyph.length > 0
            name: control.glyph
            size: control.glyphSize
            color: control.glyphColor
            Layout.preferredWidth: size
            Layout.preferredHeight: size
        }

        Text {
            visible: text.length > 0
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.textColor
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: control.menuRow || control.trailingGlyph.length > 0 ? Text.AlignLeft
                                                                                    : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
        }

        Glyph {
            visible: control.trailingGlyph.length > 0
            name: control.trailingGlyph
            size: control.trailingGlyphSize
            color: control.trailingGlyphColor
            Layout.preferredWidth: size
            Layout.preferredHeight: size
        }
    }

    // The bare kind dims only its label, so the focus ring stays undimmed.
    Binding {
        when: control.bare && control.contentItem !== null
        target: control.contentItem
        property: "opacity"
        value: control.drawPressed ? 0.6 : control.enabled ? 1.0 : Tokens.disabledOpacity
    }

    background: ContinuousRect {
        radius: Tokens.radiusRow
        borderWidth: Tokens.hairlineWidth
        color: {
            if (control.bare)
                return "transparent"
            if (control.drawPressed)
                return Tokens.alpha(Tokens.accent, 0.22)
            switch (control.kind) {
            case KivButton.Menu:
                return control.drawHovered ? Tokens.alpha(Tokens.accent, 0.10) : "transparent"
            case KivButton.Filled:
                return Tokens.alpha(Tokens.accent, 0.14)
            default:
                return Tokens.surface
            }
        }
        borderColor: control.drawFocused ? Tokens.accent
                     : control.bare || control.menuRow ? "transparent" : Tokens.hairline
    }
}
