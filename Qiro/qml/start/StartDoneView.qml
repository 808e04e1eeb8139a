import QtQuick
import QiroDesign
import Qiro

// The last step: the task's row, where its result will be, then two things
// to do while waiting (About me, a first project) and "Go to Inbox".
Column {
    id: done

    objectName: "startDoneView"

    required property StartFlow flow
    required property StartPageModel facts

    spacing: StartStyle.stepSpacing

    // The settings page's About me editor: it writes only the owner's edits
    // and follows the store while nothing typed is unsaved.
    AboutMeEditor {
        id: about
        briefs: AppModel.briefs
    }
    Component.onCompleted: about.shown()
    Component.onDestruction: about.hidden()

    component EntryField: Rectangle {
        id: entry
        property alias text: input.text
        property alias input: input
        property string placeholder
        property string name
        signal edited()
        signal submitted()
        signal finished()
        height: input.implicitHeight + 2 * StartStyle.fieldInsetV
        radius: StartStyle.fieldRadius
        color: Tokens.surface
        border.width: Tokens.hairlineWidth
        border.color: input.activeFocus ? Tokens.accent : Tokens.hairline
        TextInput {
            id: input
            x: StartStyle.fieldInsetH
            y: StartStyle.fieldInsetV
            width: parent.width - 2 * StartStyle.fieldInsetH
            color: Tokens.ink
            selectionColor: Tokens.selectionTint
            selectedTextColor: Tokens.ink
            font.pixelSize: StartStyle.fieldSize
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: entry.name
            onTextEdited: entry.edited()
            onEditingFinished: entry.finished()
            Keys.onReturnPressed: (event) => { event.accepted = true; entry.submitted() }
            Keys.onEnterPressed: (event) => { event.accepted = true; entry.submitted() }
            Text {
                anchors.fill: parent
                visible: input.text.length === 0
                text: entry.placeholder
                textFormat: Text.PlainText
                color: Tokens.faintInk
                font: input.font
                elide: Text.ElideRight
            }
        }
    }

    TaskRow {
        width: done.width
        taskID: done.facts.taskID
        showProject: false
    }
    Text {
        width: done.width
        text: "Kiv is working on it. You'll find it in Inbox."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }
    Rectangle {
        width: done.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }
    Text {
        text: "While you wait, if you like"
        textFormat: Text.PlainText
        color: Tokens.ink
        font.pixelSize: StartStyle.lineSize
        font.weight: Font.Medium
    }
    EntryField {
        objectName: "startAboutField"
        width: done.width
        placeholder: "A few lines about you, for every task"
        name: "About me"
        text: about.text
        onEdited: {
            about.text = input.text
            // The kept text is at most 500 characters: typing past it has no effect.
            if (input.text !== about.text)
                input.text = Qt.binding(() => about.text)
        }
        onFinished: about.saveNow()
    }
    Text {
        width: done.width
        text: "About me. Kiv reads it for every task. You can change it in Settings."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }
    Text {
        objectName: "startMadeProject"
        width: done.width
        visible: done.flow.madeProject.length > 0
        text: "Added " + done.flow.madeProject + ". It's in the sidebar."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: StartStyle.lineSize
    }
    EntryField {
        id: project
        objectName: "startProjectField"
        width: done.width
        visible: done.flow.madeProject.length === 0
        placeholder: "Name a first project"
        name: "First project"
        onSubmitted: {
            AppModel.onboarding.nameFirstProject(project.text)
            project.text = ""
        }
    }
    AnswerChip {
        objectName: "startGoToInbox"
        title: "Go to Inbox"
        kind: "primary"
        onTriggered: AppModel.onboarding.leaveStartForInbox()
    }
}
