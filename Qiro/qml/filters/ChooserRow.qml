import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A choice row of the panel's main page: the caption (with the accent dot
// while something other than the default is chosen) and a bordered field
// with the current value that opens the chooser page.
Row {
    id: row

    property string title
    property string value
    property bool active: false
    signal opened()

    spacing: NavigationStyle.choiceSpacing

    Row {
        width: NavigationStyle.captionWidth
        anchors.verticalCenter: parent.verticalCenter
        spacing: NavigationStyle.chipLabelSpacing
        Rectangle {
            visible: row.active
            objectName: "activeDot"
            width: NavigationStyle.activeDot
            height: NavigationStyle.activeDot
            radius: width / 2
            color: Tokens.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: row.title
            textFormat: Text.PlainText
            font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
            color: Tokens.secondaryInk
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    T.AbstractButton {
        id: value
        objectName: "chooserValue_" + row.title
        width: row.width - NavigationStyle.captionWidth - row.spacing
        implicitHeight: NavigationStyle.valueHeight
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: row.title + ": " + row.value
        onClicked: row.opened()
        background: Rectangle {
            radius: NavigationStyle.valueRadius
            color: value.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity / 2) : "transparent"
            border.width: Tokens.hairlineWidth
            border.color: value.visualFocus ? Tokens.accent : Tokens.hairline
        }
        contentItem: Item {
            Text {
                objectName: "chooserValueText"
                x: NavigationStyle.valuePadH
                width: parent.width - 2 * NavigationStyle.valuePadH - chevron.width - NavigationStyle.valueSpacing
                anchors.verticalCenter: parent.verticalCenter
                text: row.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                color: Tokens.ink
            }
            Glyph {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: NavigationStyle.valuePadH
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: NavigationStyle.valueChevron
                color: Tokens.secondaryInk
            }
        }
    }
}
