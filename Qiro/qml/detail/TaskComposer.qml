import QtQuick
import QiroDesign
import Qiro

// The message box under a task in the pane: Kiv's glyph, a growing text
// field and a key hint. Return sends the trimmed text to the task's chat;
// Return in a blank box takes the task's primary action and keeps the
// spaces; Shift+Enter is a line break; Esc closes the pane; Tab moves on and
// Shift+Tab back (were it to move on too, backward travel could never pass
// the box).
// The typed text is kept per task (AppModel.taskDetail.composerWords) in memory.
// A pane focus request puts the cursor here, unless the owner is typing the
// task's name or description.
Item {
    id: composer

    property string taskID
    property bool isSnapshot: false
    readonly property real scale: Tokens.textScale
    readonly property real minHeight: DetailStyle.composerMin * scale
    readonly property real maxHeight: DetailStyle.composerMax * scale
    readonly property real fieldHeight: Math.min(Math.max(Math.ceil(edit.contentHeight), minHeight), maxHeight)
    readonly property string placeholder: {
        AppModel.rowInputs.rowRevision
        return AppModel.taskDetail.handoffAwaitsQuestion(taskID) ? "Or answer in your own words" : "Message Kiv about this task"
    }
    readonly property alias edit: edit

    implicitHeight: Math.max(DetailStyle.composerRowMin, DetailStyle.composerTop + fieldHeight + DetailStyle.composerFieldBottom)

    function loadWords() {
        edit.text = AppModel.taskDetail.composerWords(taskID)
        edit.cursorPosition = edit.length
    }
    onTaskIDChanged: loadWords()
    Component.onCompleted: loadWords()

    function send() {
        const trimmed = edit.text.trim()
        if (trimmed === "") {
            AppModel.taskDetail.takePrimaryAction(composer.taskID)
            return
        }
        AppModel.taskDetail.sendTaskChat(trimmed, composer.taskID)
        edit.text = ""
    }

    // Whether the owner is typing the task's name or description now.
    function busyWithTaskText() {
        let item = composer.Window.window ? composer.Window.window.activeFocusItem : null
        for (let depth = 0; item && depth < 6; ++depth, item = item.parent) {
            if (item.placeholder === "Task name" || item.placeholder === "Description")
                return true
        }
        return false
    }
    function takeFocusRequest() {
        if (busyWithTaskText())
            return
        edit.forceActiveFocus()
    }
    Connections {
        target: AppModel.viewRequests
        function onPaneFocusRequestChanged() { KivLater.call(composer, composer.takeFocusRequest) }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }

    RobotGlyph {
        id: glyph
        x: DetailStyle.composerLeading
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerGlyphBottom
        width: DetailStyle.composerGlyph
        height: DetailStyle.composerGlyph
        face: RobotGlyph.Awake
        priority: 4
        size: DetailStyle.composerGlyph
        ink: Tokens.accent
        dotGround: Tokens.deepBackground
        Accessible.ignored: true
    }

    Flickable {
        id: scroller
        anchors.left: glyph.right
        anchors.leftMargin: DetailStyle.composerSpacing
        anchors.right: hint.left
        anchors.rightMargin: DetailStyle.composerSpacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerFieldBottom
        height: composer.fieldHeight
        contentWidth: width
        contentHeight: edit.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        TextEdit {
            id: edit
            objectName: "composerField"
            readonly property string placeholder: composer.placeholder
            // The list keys move Tab from here past the rows.
            readonly property bool listKeysComposer: true
            width: scroller.width
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            activeFocusOnTab: true
            readOnly: composer.isSnapshot
            color: Tokens.ink
            selectionColor: Tokens.accentWash
            selectedTextColor: Tokens.ink
            font.pixelSize: DetailStyle.bodyFontSize * composer.scale
            Accessible.role: Accessible.EditableText
            Accessible.name: composer.placeholder
            onTextChanged: AppModel.taskDetail.setComposerWords(composer.taskID, text)
            onCursorRectangleChanged: {
                if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                    scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                else if (cursorRectangle.y < scroller.contentY)
                    scroller.contentY = cursorRectangle.y
            }
            Keys.onPressed: (event) => {
                const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                if (enter && (event.modifiers & Qt.ShiftModifier)) {
                    edit.insert(edit.cursorPosition, "\n")
                    event.accepted = true
                } else if (enter) {
                    composer.send()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    AppModel.sidePane.closePane()
                    event.accepted = true
                } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    const next = edit.nextItemInFocusChain(event.key === Qt.Key_Tab)
                    if (next)
                        next.forceActiveFocus(event.key === Qt.Key_Tab ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    event.accepted = true
                }
            }
            Text {
                objectName: "composerPlaceholder"
                visible: edit.length === 0
                text: composer.placeholder
                textFormat: Text.PlainText
                color: Tokens.secondaryInk
                font: edit.font
            }
        }
    }

    Item {
        id: hint
        objectName: "composerHint"
        anchors.right: parent.right
        anchors.rightMargin: DetailStyle.composerTrailing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerHintBottom
        width: edit.length > 0 ? returnGlyph.width : escText.implicitWidth
        height: Math.max(returnGlyph.height, escText.implicitHeight)
        Accessible.ignored: true
        Glyph {
            id: returnGlyph
            objectName: "composerReturnGlyph"
            visible: edit.length > 0
            name: "return"
            size: DetailStyle.composerHintGlyph * composer.scale
            color: Tokens.secondaryInk
        }
        Text {
            id: escText
            objectName: "composerEsc"
            visible: edit.length === 0
            text: "Esc"
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * composer.scale
        }
    }
}
