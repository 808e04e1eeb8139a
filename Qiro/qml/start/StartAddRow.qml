import QtQuick
import QiroDesign
import Qiro

// The first task line: an empty box and a plain field. Return adds the line
// through the quick add (dates and other words become fields); a line that
// holds no title stays as typed, with no message.
Item {
    id: row

    objectName: "startAddRow"

    implicitHeight: line.implicitHeight + 2 * StartStyle.addRowInsetV

    Row {
        id: line
        x: StartStyle.addRowInsetH
        y: StartStyle.addRowInsetV
        width: row.width - 2 * StartStyle.addRowInsetH
        spacing: StartStyle.addRowSpacing

        RestingBoxGlyph {
            anchors.verticalCenter: parent.verticalCenter
            width: StartStyle.addBoxSize
            height: StartStyle.addBoxSize
            checked: false
            priority: 4
            size: StartStyle.addBoxSize
        }
        TextInput {
            id: words
            objectName: "startAddField"
            anchors.verticalCenter: parent.verticalCenter
            width: line.width - StartStyle.addBoxSize - line.spacing
            focus: true
            // As long a line as any title typed or pasted elsewhere.
            maximumLength: 2000
            color: Tokens.ink
            selectionColor: Tokens.selectionTint
            selectedTextColor: Tokens.ink
            font.pixelSize: StartStyle.fieldSize * Tokens.textScale
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: "Add a Task"
            Component.onCompleted: forceActiveFocus()
            Keys.onReturnPressed: (event) => submit(event)
            Keys.onEnterPressed: (event) => submit(event)
            function submit(event) {
                event.accepted = true
                if (AppModel.onboarding.addStartTask(text))
                    text = ""
            }

            Text {
                anchors.fill: parent
                visible: words.text.length === 0
                text: "Add task"
                textFormat: Text.PlainText
                color: Tokens.faintInk
                font: words.font
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }
}
