import QtQuick
import QiroDesign
import Qiro

// A one-line input that shows the quick-add tokens of its text, as pills or
// as coloured words. The owner keeps the text: `text` goes into the field
// (never during an input-method composition) and each edit comes back
// through `textEdited`. With `unchips`, Backspace at a pill makes its words
// plain: `literal` holds those ranges, shifted by every edit in the same
// step, and `literalEdited` reports them so the owner parses again.
//
// tokens: [{kind: "date", start, end}, ...]; priority: 1-4 or 0.
Item {
    id: root

    property string text
    property var tokens: []
    property int priority: 0
    property bool pills: true
    property bool unchips: false
    property alias literal: field.view.literal
    property string placeholder
    property alias accessibleName: field.accessibleName
    property real fontSize: Tokens.fontSizeRow * Tokens.textScale
    property int focusRequest: 0
    property bool focusEnabled: true
    property bool selectsOnFocus: false
    property bool handlesMove: false
    property bool handlesToggle: false
    readonly property alias edit: field.edit
    property int honouredFocusRequest: 0

    signal textEdited(string text)
    signal literalEdited(var literal)
    signal submitted()
    signal cancelled()
    signal moved(int step)
    signal toggled()
    signal selected()

    implicitHeight: FieldLineStyle.previewHeight
    implicitWidth: 524

    function restyle() { field.view.styleTokenList(root.tokens, field.edit.text, root.priority, root.pills) }
    function askFocus() {
        honouredFocusRequest = focusRequest
        if (!focusEnabled)
            return
        field.requestFocus(selectsOnFocus)
        if (selectsOnFocus)
            KivLater.call(root, root.selected)
    }

    SingleLineField {
        id: field
        objectName: "highlightingField"
        anchors.fill: parent
        fontSize: root.fontSize
        placeholder: root.placeholder
        horizontalPadding: root.pills ? FieldLineStyle.linePadding : 0
        takesFocus: root.focusEnabled
        view.unchips: root.unchips
        view.keepsLiteral: root.unchips
        view.handlesMove: root.handlesMove
        view.handlesToggle: root.handlesToggle
        view.pillHeight: Math.round(root.fontSize + FieldLineStyle.pillHeightExtra - 1)
    }

    Connections {
        target: field.view
        function onSubmit() { root.submitted() }
        function onCancel() { root.cancelled() }
        function onMove(step) { root.moved(step) }
        function onToggleMode() { root.toggled() }
        // The document's text: the TextEdit's `text` lags behind the edit here.
        function onEdited() { root.textEdited(field.view.text()) }
        function onLiteralChanged() { root.literalEdited(field.view.literal) }
    }

    onTextChanged: if (field.edit.preeditText === "") field.view.setText(root.text)
    // Colours are resolved when styling: a flip of the appearance restyles.
    readonly property bool dark: Tokens.dark
    onDarkChanged: KivLater.call(root, root.restyle)
    onTokensChanged: restyle()
    onPriorityChanged: restyle()
    onFocusRequestChanged: if (focusRequest !== honouredFocusRequest) askFocus()
    onFocusEnabledChanged: if (!focusEnabled && field.edit.activeFocus) field.edit.focus = false
    Component.onCompleted: {
        field.view.setText(root.text)
        restyle()
        if (focusEnabled)
            askFocus()
    }
}
