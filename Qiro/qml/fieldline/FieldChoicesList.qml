import QtQuick
import QiroDesign
import Qiro

// The floating panel of suggestion rows under a field line or task input:
// an optional header (the field's name and a hint), then the rows with the
// keyboard's row highlighted. A click on a row reports it (`picked(row)`);
// the panel takes no keys, its owner routes them.
Item {
    id: panel

    property FieldChoicesModel choices
    readonly property real scale: Tokens.textScale
    readonly property bool titled: choices && choices.title !== ""

    signal picked(int row)

    width: (titled ? FieldLineStyle.panelTitledWidth : FieldLineStyle.panelWidth) * scale
    height: column.implicitHeight + 2 * FieldLineStyle.panelPadding
    visible: choices && choices.count > 0

    Accessible.role: Accessible.List
    Accessible.name: titled ? choices.title + " choices" : "Fields"

    KivShadow {
        anchors.fill: ground
        source: ground
        color: FieldLineStyle.panelShadow
        radius: FieldLineStyle.panelShadowRadius
        verticalOffset: FieldLineStyle.panelShadowOffsetY
    }
    ContinuousRect {
        id: ground
        anchors.fill: parent
        color: FieldLineStyle.panelFill
        borderColor: Tokens.hairline
        borderWidth: Tokens.hairlineWidth
        radius: FieldLineStyle.panelRadius
    }

    Column {
        id: column
        x: FieldLineStyle.panelPadding
        y: FieldLineStyle.panelPadding
        width: panel.width - 2 * FieldLineStyle.panelPadding

        Item {
            objectName: "choicesHeader"
            visible: panel.titled
            width: parent.width
            height: visible ? headerTitle.implicitHeight + FieldLineStyle.rowPaddingV * 2 : 0
            Text {
                id: headerTitle
                objectName: "choicesTitle"
                x: FieldLineStyle.rowPaddingH
                y: FieldLineStyle.chipInnerSpacing
                text: panel.choices ? panel.choices.title : ""
                textFormat: Text.PlainText
                font.pixelSize: FieldLineStyle.headerFontSize * panel.scale
                font.weight: Font.DemiBold
                color: Tokens.secondaryInk
            }
            Text {
                objectName: "choicesHint"
                anchors.right: parent.right
                anchors.rightMargin: FieldLineStyle.rowPaddingH
                anchors.baseline: headerTitle.baseline
                text: panel.choices ? panel.choices.hint : ""
                textFormat: Text.PlainText
                font.pixelSize: FieldLineStyle.headerFontSize * panel.scale
                color: Tokens.faintInk
            }
        }

        Repeater {
            model: panel.choices
            delegate: Column {
                id: rowItem
                required property int index
                required property string title
                required property string detail
                required property bool current
                required property int priority
                required property bool faint
                required property bool divided
                required property bool highlighted
                width: column.width

                Item {
                    visible: rowItem.divided
                    width: parent.width
                    height: visible ? Tokens.hairlineWidth + 2 * FieldLineStyle.dividerPadding : 0
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: Tokens.hairlineWidth
                        color: Tokens.hairline
                    }
                }
                Rectangle {
                    objectName: "choice." + rowItem.index
                    width: parent.width
                    height: rowTitle.implicitHeight + 2 * FieldLineStyle.rowPaddingV
                    radius: FieldLineStyle.rowRadius
                    color: rowItem.highlighted ? FieldLineStyle.rowHighlight : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: rowItem.title
                    Accessible.description: rowItem.detail
                    Accessible.onPressAction: panel.picked(rowItem.index)
                    Text {
                        id: rowTitle
                        objectName: "choiceTitle." + rowItem.index
                        x: FieldLineStyle.rowPaddingH
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - rowDetail.implicitWidth - FieldLineStyle.rowSpacing - FieldLineStyle.rowPaddingH
                        elide: Text.ElideRight
                        text: rowItem.title
                        textFormat: Text.PlainText
                        font.pixelSize: FieldLineStyle.rowFontSize * panel.scale
                        color: rowItem.faint ? Tokens.secondaryInk
                                             : rowItem.priority > 0 ? Tokens.forPriority(rowItem.priority, Tokens.dark)
                                                                    : Tokens.ink
                    }
                    Text {
                        id: rowDetail
                        anchors.right: parent.right
                        anchors.rightMargin: FieldLineStyle.rowPaddingH
                        anchors.verticalCenter: parent.verticalCenter
                        text: rowItem.detail
                        textFormat: Text.PlainText
                        font.pixelSize: FieldLineStyle.rowFontSize * panel.scale
                        color: rowItem.current ? Tokens.accent : Tokens.secondaryInk
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: panel.picked(rowItem.index)
                    }
                }
            }
        }
    }
}
