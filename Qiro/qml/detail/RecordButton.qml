import QtQuick
import QiroDesign
import Qiro

// A compact text button of the task's record: its title in the accent (the
// secondary ink when `muted`), cut at its end when the offered width is
// smaller, at least 24 high. With `expanded` set (true or false) it is a
// disclosure: a chevron before the title (down when open), 12-point text and
// "Open"/"Closed" for assistive technology; without it, 14-point text. What a
// press does is its owner's (`activated`).
Item {
    id: button

    property string title
    // undefined: a plain button; true/false: an open or closed disclosure.
    property var expanded: undefined
    property bool muted: false
    // Points before the text scale; 0: the record button's own size.
    property real textSize: 0

    signal activated()

    readonly property bool disclosure: expanded === true || expanded === false
    readonly property color tint: muted ? Tokens.secondaryInk : Tokens.accent
    readonly property real fontSize: (textSize > 0 ? textSize
                                   : disclosure ? TaskChatStyle.recordDisclosureFontSize
                                                : TaskChatStyle.recordButtonFontSize) * Tokens.textScale

    implicitWidth: (disclosure ? chevron.width + TaskChatStyle.recordButtonSpacing : 0) + titleText.implicitWidth
    implicitHeight: Math.max(TaskChatStyle.recordButtonMinHeight, content.implicitHeight)
    width: parent ? Math.min(implicitWidth, parent.width) : implicitWidth
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: disclosure ? (expanded ? "Open" : "Closed") : ""
    Accessible.onPressAction: button.activated()
    Keys.onSpacePressed: button.activated()
    Keys.onReturnPressed: button.activated()

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        spacing: chevron.visible ? TaskChatStyle.recordButtonSpacing : 0
        Glyph {
            id: chevron
            objectName: "recordButtonChevron"
            visible: button.disclosure
            anchors.verticalCenter: parent.verticalCenter
            name: button.expanded === true ? "chevron.down" : "chevron.right"
            size: button.fontSize
            color: button.tint
        }
        Text {
            id: titleText
            objectName: "recordButtonTitle"
            width: Math.min(implicitWidth, button.width - (chevron.visible ? chevron.width + content.spacing : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: button.tint
            font.pixelSize: button.fontSize
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: button.activeFocus
        color: "transparent"
        border.color: Tokens.accent
        border.width: Tokens.hairlineWidth
    }
    TapHandler { onTapped: button.activated() }
}
