import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// Between two sections of a project: invisible until hovered or focused,
// then a thin accent "Add section" rule. Pressing it opens a "Section name"
// field in its place (the page keeps one open at a time); Return adds the
// section there, Escape closes the field and forgets the text.
Item {
    id: divider

    required property TaskListModel listModel
    required property int rowIndex
    property bool inserting: false
    signal openRequested()
    signal closeRequested()

    objectName: "addSectionDivider"
    implicitHeight: inserting ? field.implicitHeight + 2 * ListStyle.sectionFieldPadV : ListStyle.dividerHeight

    T.AbstractButton {
        id: button
        objectName: "addSectionButton"
        visible: !divider.inserting
        anchors.fill: parent
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        opacity: hovered || activeFocus ? 1 : 0
        Accessible.name: "Add section"
        onClicked: divider.openRequested()
        Keys.onReturnPressed: divider.openRequested()
        Keys.onSpacePressed: divider.openRequested()

        Row {
            anchors.fill: parent
            spacing: ListStyle.dividerSpacing

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: (parent.width - label.implicitWidth) / 2 - ListStyle.dividerSpacing
                height: Tokens.hairlineWidth
                color: Tokens.accent
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: "Add section"
                color: Tokens.accent
                font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: (parent.width - label.implicitWidth) / 2 - ListStyle.dividerSpacing
                height: Tokens.hairlineWidth
                color: Tokens.accent
            }
        }

        KivToolTip {
            text: "Add section"
            visible: button.hovered
        }
    }

    T.TextField {
        id: field
        objectName: "sectionNameField"
        visible: divider.inserting
        y: ListStyle.sectionFieldPadV
        width: parent.width
        color: Tokens.ink
        selectionColor: Tokens.selectionTint
        selectedTextColor: Tokens.ink
        font.pixelSize: ListStyle.sectionFieldSize * Tokens.textScale
        font.weight: Font.DemiBold
        implicitHeight: contentHeight
        Keys.onReturnPressed: divider.submit()
        Keys.onEnterPressed: divider.submit()
        Keys.onEscapePressed: divider.closeRequested()

        Text {
            visible: !field.length && !field.preeditText
            text: "Section name"
            color: Tokens.faintInk
            font: field.font
        }
    }

    function submit() {
        if (divider.listModel.addSection(divider.rowIndex, field.text))
            divider.closeRequested()
    }

    function focusField() {
        if (divider.inserting)
            field.forceActiveFocus()
    }

    onInsertingChanged: {
        // A closed field lets the keyboard go, and what was typed is no
        // longer the field's to undo (setting the text ends its history):
        // Ctrl+Z then undoes the section just added.
        if (!divider.inserting)
            field.focus = false
        field.text = ""
        // After the field has become visible.
        KivLater.call(divider, divider.focusField)
    }
    Component.onCompleted: KivLater.call(divider, divider.focusField)
}
