import QtQuick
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
//
// Small-radius grounds of the kit (buttons, fields, segments, day cells,
// tracks) are native rounded rectangles; pop-overs, sheets and the marks
// draw the continuous corner.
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
    // Unset (transparent): the label's colour before, the secondary ink after.
    property color glyphColor: "transparent"
    property color trailingGlyphColor: "transparent"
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
    // Assistive technology presses the button as a click does.
    Accessible.onPressAction: control.clicked()

    // Glyphs are made only for buttons that have them: most buttons are a label alone.
    contentItem: Item {
        implicitWidth: (leading.active ? leading.width + control.spacing : 0) + label.implicitWidth
                       + (trailing.active ? control.spacing + trailing.width : 0)
        implicitHeight: Math.max(label.implicitHeight, leading.active ? leading.height : 0,
                                 trailing.active ? trailing.height : 0)

        Loader {
            id: leading
            active: control.glyph.length > 0
            width: control.glyphSize
            height: control.glyphSize
            anchors.verticalCenter: parent.verticalCenter
            // Centred with the label when the label is centred.
            x: label.horizontalAlignment === Text.AlignHCenter && active
               ? Math.max(0, (parent.width - parent.implicitWidth) / 2) : 0
            sourceComponent: Glyph {
                name: control.glyph
                size: control.glyphSize
                color: control.glyphColor.a > 0 ? control.glyphColor : control.textColor
            }
        }

        Text {
            id: label
            visible: text.length > 0
            anchors.left: leading.active ? leading.right : parent.left
            anchors.leftMargin: leading.active ? control.spacing : 0
            anchors.right: trailing.active ? trailing.left : parent.right
            anchors.rightMargin: trailing.active ? control.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.textColor
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: control.menuRow || control.trailingGlyph.length > 0 || leading.active
                                 ? Text.AlignLeft : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Loader {
            id: trailing
            active: control.trailingGlyph.length > 0
            width: control.trailingGlyphSize
            height: control.trailingGlyphSize
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Glyph {
                name: control.trailingGlyph
                size: control.trailingGlyphSize
                color: control.trailingGlyphColor.a > 0 ? control.trailingGlyphColor : Tokens.secondaryInk
            }
        }
    }

    // The bare kind dims only its label, so the focus ring stays undimmed.
    Binding {
        when: control.bare && control.contentItem !== null
        target: control.contentItem
        property: "opacity"
        value: control.drawPressed ? 0.6 : control.enabled ? 1.0 : Tokens.disabledOpacity
    }

    // A native rounded rectangle: at this radius it differs from a continuous
    // corner by under a third of a pixel, and it costs far less to recolour.
    background: Rectangle {
        radius: Tokens.radiusRow
        border.width: Tokens.hairlineWidth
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
        border.color: control.drawFocused ? Tokens.accent
                      : control.bare || control.menuRow ? "transparent" : Tokens.hairline
    }
}
