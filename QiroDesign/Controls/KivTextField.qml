import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's single-line text field: text at 14 in the ink colour inside a
// KivFieldSurface (padding 10 and 8); the border is accent while editing,
// and the whole field is drawn at 0.45 when disabled. Typed text is always
// plain text.
T.TextField {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding, 120)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 8
    font.pixelSize: 14 * Tokens.textScale
    color: Tokens.ink
    placeholderTextColor: Tokens.faintInk
    selectionColor: Tokens.alpha(Tokens.accent, 0.35)
    selectedTextColor: Tokens.ink
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    opacity: enabled ? 1 : Tokens.disabledOpacity

    Accessible.name: placeholderText

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
    }

    background: KivFieldSurface {
        focused: control.activeFocus
    }
}
