import QtQuick

// The placeholder of a bare text field (a template field draws none): the
// field's `placeholderText` in its `placeholderTextColor` and font, inside its
// padding, shown while the field is empty. Declared inside the field.
Text {
    id: placeholder

    readonly property Item field: parent

    x: field ? field.leftPadding : 0
    y: field ? field.topPadding : 0
    width: field ? field.width - field.leftPadding - field.rightPadding : 0
    height: field ? field.height - field.topPadding - field.bottomPadding : 0
    text: field ? field.placeholderText : ""
    textFormat: Text.PlainText
    font: field ? field.font : Qt.font({})
    color: field ? field.placeholderTextColor : "transparent"
    verticalAlignment: field ? field.verticalAlignment : Text.AlignVCenter
    elide: Text.ElideRight
    visible: field !== null && field.length === 0 && field.preeditText.length === 0
}
