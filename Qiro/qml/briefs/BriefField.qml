import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The editable text of a project's brief: plain text over the field's own
// undo history, saved by its BriefFieldController 0.4 seconds after typing
// and at once when editing ends. Tab and Shift+Tab move the focus on; Escape
// closes the pane. The Inbox's field is read-only: the Inbox keeps no brief.
Flickable {
    id: field

    property string projectID
    property alias textEdit: edit
    readonly property alias controller: controller

    objectName: "briefField"
    contentWidth: width
    contentHeight: edit.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: KivScrollBar {}

    function ensureVisible(rect) {
        if (contentY >= rect.y)
            contentY = rect.y
        else if (contentY + height <= rect.y + rect.height)
            contentY = rect.y + rect.height - height
    }

    BriefFieldController {
        id: controller
        briefs: AppModel.briefs
        document: edit.textDocument
        projectID: field.projectID
        templateName: AppModel.briefs.briefTemplate
        composing: edit.inputMethodComposing
        markColor: Tokens.faintInk
        onLandRequested: function (position) {
            edit.forceActiveFocus()
            edit.cursorPosition = position
        }
    }

    TextEdit {
        id: edit
        objectName: "briefTextEdit"
        width: field.width
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        readOnly: controller.readOnly
        selectByMouse: true
        persistentSelection: true
        leftPadding: AccountStyle.briefInset
        rightPadding: AccountStyle.briefInset
        topPadding: AccountStyle.briefInset
        bottomPadding: AccountStyle.briefInset
        font.pixelSize: AccountStyle.briefTextSize * Tokens.textScale
        color: Tokens.ink
        selectionColor: Tokens.selectionTint
        selectedTextColor: Tokens.ink
        Accessible.name: "Brief"
        onCursorRectangleChanged: field.ensureVisible(cursorRectangle)
        onActiveFocusChanged: if (!activeFocus) controller.saveNow()
        onEditingFinished: controller.saveNow()
        Keys.onTabPressed: function (event) {
            const next = edit.nextItemInFocusChain(true)
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        }
        Keys.onBacktabPressed: function (event) {
            const previous = edit.nextItemInFocusChain(false)
            if (previous)
                previous.forceActiveFocus(Qt.BacktabFocusReason)
            event.accepted = true
        }
        Keys.onEscapePressed: AppModel.sidePane.closePane()
        // A paste, or typing at the limit, is cut to what fits before it
        // lands: one step of the field's history.
        Keys.onPressed: function (event) {
            if (edit.readOnly)
                return
            let at = -1
            if (event.matches(StandardKey.Paste)) {
                at = controller.paste(edit.selectionStart, edit.selectionEnd)
                event.accepted = true
            } else if (event.text.length > 0
                       && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))) {
                at = controller.takeTyping(event.text, edit.selectionStart, edit.selectionEnd)
                event.accepted = at >= 0
            }
            if (at >= 0)
                edit.cursorPosition = at
        }

        Text {
            objectName: "briefPlaceholder"
            x: edit.leftPadding
            y: edit.topPadding
            width: edit.width - edit.leftPadding - edit.rightPadding
            visible: edit.length === 0
            text: controller.readOnly ? "The Inbox has no brief. Briefs belong to projects."
                                      : "Write what this project is and how you like it done."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: edit.font
            color: Tokens.faintInk
        }
    }
    Component.onCompleted: if (!controller.readOnly) KivLater.call(field, () => edit.forceActiveFocus())
    // What was typed is kept when the field goes.
    Component.onDestruction: controller.saveNow()
}
