import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The inline new-project field at the end of PROJECTS. Return adds the
// project when its name passes the store's rule (the line below says why
// not); Escape closes it. Everything it edits lives in the sidebar.
Column {
    id: editor

    required property Item sidebar
    readonly property alias field: field
    readonly property string message: {
        AppModel.rowInputs.rowRevision  // the names taken can change while typing
        return AppModel.sidebar.projectNameMessage(sidebar.newProjectName, "")
    }

    objectName: "projectNameEditor"
    width: parent ? parent.width : 0

    T.TextField {
        id: field

        implicitHeight: contentHeight + topPadding + bottomPadding
        objectName: "projectNameField"
        width: parent.width
        leftPadding: NavigationStyle.editorPadH
        rightPadding: NavigationStyle.editorPadH
        topPadding: NavigationStyle.editorPadV
        bottomPadding: NavigationStyle.editorPadV
        font.pixelSize: NavigationStyle.rowFont * Tokens.textScale
        color: Tokens.ink
        selectionColor: Tokens.alpha(Tokens.accent, NavigationStyle.strokeOpacity)
        selectedTextColor: Tokens.ink
        placeholderTextColor: Tokens.faintInk
        placeholderText: editor.sidebar.newProjectPlaceholder
        text: editor.sidebar.newProjectName
        onTextEdited: editor.sidebar.newProjectName = text
        Accessible.name: placeholderText
        Component.onCompleted: forceActiveFocus()

        KivPlaceholder {}

        Keys.onReturnPressed: editor.sidebar.addNewProject()
        Keys.onEnterPressed: editor.sidebar.addNewProject()
        Keys.onEscapePressed: editor.sidebar.closeProjectEditor()

        background: Rectangle {
            radius: NavigationStyle.rowRadius
            color: "transparent"
            border.width: field.activeFocus ? Tokens.hairlineWidth : 0
            border.color: Tokens.accent
        }
    }
    Text {
        objectName: "projectNameMessage"
        x: NavigationStyle.editorPadH
        width: parent.width - 2 * NavigationStyle.editorPadH
        visible: editor.message.length > 0 && editor.sidebar.newProjectName.length > 0
        text: editor.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: NavigationStyle.smallFont * Tokens.textScale
        color: Tokens.secondaryInk
    }
}
