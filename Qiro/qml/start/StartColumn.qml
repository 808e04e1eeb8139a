import QtQuick
import QiroDesign
import Qiro

// The cairn with the step header's label, and the view of the flow's step.
// Each step's view is made afresh when the step is entered.
FocusScope {
    id: column

    objectName: "startColumn"

    required property StartFlow flow
    required property StartPageModel facts
    property real cairnScale: 1

    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: parent.width
        spacing: StartStyle.columnSpacing

        StartCairn {
            objectName: "startCairn"
            anchors.horizontalCenter: parent.horizontalCenter
            count: column.flow ? column.flow.stepNumber : 0
            solid: column.facts.solid
            cairnScale: column.cairnScale
            Accessible.role: Accessible.Heading
            Accessible.name: column.flow ? column.flow.headerLabel : ""
        }

        Loader {
            id: step
            objectName: "startStep"
            width: parent.width
            focus: true
            sourceComponent: {
                switch (column.flow ? column.flow.step : "") {
                case "task": return taskStep
                case "doors": return doorsStep
                case "key": return keyStep
                case "local": return localStep
                case "give": return column.facts.taskID !== "" ? giveStep : null
                case "done": return column.facts.taskID !== "" ? doneStep : null
                default: return null
                }
            }
        }
    }

    Accessible.role: Accessible.Pane

    Component {
        id: taskStep
        Column {
            spacing: StartStyle.welcomeSpacing
            Text {
                width: parent.width
                text: "Welcome to Kiv. Start with one thing you need to do."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.secondaryInk
                font.pixelSize: StartStyle.lineSize
            }
            StartAddRow {
                width: parent.width
            }
        }
    }
    Component {
        id: doorsStep
        StartDoorsView { flow: column.flow }
    }
    Component {
        id: keyStep
        StartKeyView { flow: column.flow }
    }
    Component {
        id: localStep
        StartLocalView { flow: column.flow }
    }
    Component {
        id: giveStep
        StartGiveRow { facts: column.facts }
    }
    Component {
        id: doneStep
        StartDoneView { flow: column.flow; facts: column.facts }
    }
}
