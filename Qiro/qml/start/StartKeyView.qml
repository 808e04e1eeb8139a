import QtQuick
import QiroDesign
import Qiro

// The key step: a masked field for an OpenRouter key, the check's message,
// "Connect" and "Back". The key lives only in the field (made afresh with
// the step) and in the check that is running; it is bound nowhere else.
Column {
    id: view

    objectName: "startKeyView"

    required property StartFlow flow

    spacing: StartStyle.stepSpacing

    Text {
        text: "Paste your key"
        textFormat: Text.PlainText
        color: Tokens.ink
        font.pixelSize: StartStyle.titleSize
        font.bold: true
    }
    Text {
        width: view.width
        text: "An OpenRouter key. Kiv can't use keys from other providers yet."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }

    Rectangle {
        width: view.width
        height: key.implicitHeight + 2 * StartStyle.keyFieldInsetV
        radius: StartStyle.fieldRadius
        color: Tokens.surface
        border.width: Tokens.hairlineWidth
        border.color: key.activeFocus ? Tokens.accent : Tokens.hairline

        TextInput {
            id: key
            objectName: "startKeyField"
            x: StartStyle.fieldInsetH
            y: StartStyle.keyFieldInsetV
            width: parent.width - 2 * StartStyle.fieldInsetH
            focus: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            color: Tokens.ink
            font.pixelSize: StartStyle.fieldSize
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: "OpenRouter key"
            Accessible.passwordEdit: true
            Component.onCompleted: forceActiveFocus()
            onTextEdited: view.flow.keyEdited()
            Keys.onReturnPressed: (event) => { event.accepted = true; AppModel.onboarding.checkStartKey(text) }
            Keys.onEnterPressed: (event) => { event.accepted = true; AppModel.onboarding.checkStartKey(text) }

            Text {
                anchors.fill: parent
                visible: key.text.length === 0
                text: view.flow.keyPlaceholder
                textFormat: Text.PlainText
                color: Tokens.faintInk
                font.pixelSize: StartStyle.fieldSize
            }
        }
    }

    Column {
        objectName: "startKeyMessage"
        visible: view.flow.keyMessage.length > 0
        width: view.width
        spacing: StartStyle.messageSpacing
        Accessible.role: Accessible.StaticText
        Accessible.name: view.flow.keyMessage + (view.flow.keyDetail.length > 0 ? " " + view.flow.keyDetail : "")
        Text {
            width: parent.width
            text: view.flow.keyMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.ink
            font.pixelSize: StartStyle.lineSize
            font.weight: Font.Medium
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: view.flow.keyDetail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: StartStyle.lineSize
        }
    }

    Row {
        spacing: StartStyle.chipSpacing
        AnswerChip {
            objectName: "startConnect"
            readonly property bool checking: view.flow.keyState === "checking"
            title: checking ? "Checking with OpenRouter…" : "Connect"
            kind: checking ? "plain" : "primary"
            enabled: key.text.length > 0 && !checking
            onTriggered: AppModel.onboarding.checkStartKey(key.text)
        }
        AnswerChip {
            objectName: "startKeyBack"
            title: "Back"
            onTriggered: view.flow.back()
        }
    }

    Text {
        width: view.width
        text: "Kept private on this computer. OpenRouter bills you directly."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }
}
