import QtQuick
import QiroDesign
import Qiro

// A typed input kept in step with a FieldLineEditor: the field line's text
// field and the task input's. Its words are styled from the editor's parse
// (recognised words as pills, the token at the selection highlighted),
// Backspace at a pill makes its words plain, and the keys go to the owner:
// Return `submitted`, Escape `cancelled`, and while `takesChoices` Tab
// `taken`, Up/Down `moved`, Ctrl+Down `calendarRequested`; Shift+Enter
// `subtaskRequested` (not in a task input, where it submits).
Item {
    id: root

    property FieldLineEditor editor
    property real fontSize: FieldLineStyle.lineFontSize * Tokens.textScale
    property int fontWeight: Font.Normal
    property string placeholder
    property bool takesChoices: true
    property bool autofocus: true
    property bool addsSubtasks: true
    // Each new value asks for focus once; while `focusEnabled` is false a
    // request is used up without taking focus.
    property int focusRequest: 0
    property bool focusEnabled: true
    property bool selectsOnFocus: false
    property int honouredFocusRequest: 0
    // Set to route Up and Down to `moveOverridden` whatever `takesChoices` says.
    property bool overridesMove: false
    // Breaks the line at the width; the height follows the text and is
    // reported through `heightReported` after every update. Set once.
    property bool wraps: false
    readonly property alias edit: field.edit
    readonly property alias view: field.view
    readonly property bool hasFocus: field.edit.activeFocus

    signal submitted()
    signal cancelled()
    signal taken()
    signal moved(int step)
    signal moveOverridden(int step)
    signal subtaskRequested()
    signal calendarRequested()
    signal textEdited(string text)
    // A wrapping field's measured text height (whole points plus 6).
    signal heightReported(real height)

    implicitHeight: field.implicitHeight
    implicitWidth: field.implicitWidth

    function requestFocus(selectAll) { field.requestFocus(selectAll) }

    onFocusRequestChanged: {
        if (focusRequest === honouredFocusRequest)
            return
        honouredFocusRequest = focusRequest
        if (focusEnabled)
            field.requestFocus(selectsOnFocus)
    }
    onFocusEnabledChanged: if (!focusEnabled && field.edit.activeFocus) field.edit.focus = false

    SingleLineField {
        id: field
        objectName: "fieldLineTextField"
        anchors.fill: parent
        fontSize: root.fontSize
        fontWeight: root.fontWeight
        placeholder: root.placeholder
        takesFocus: root.focusEnabled
        wraps: root.wraps
        onHeightReported: (height) => root.heightReported(height)
        accessibleName: root.placeholder === "Date, priority, labels… just type" ? "Fields" : root.placeholder
        view.tokenView: true
        view.unchips: true
        view.handlesTake: root.takesChoices
        view.handlesCalendar: root.takesChoices
        view.handlesMove: root.takesChoices || root.overridesMove
        view.handlesAddSubtask: root.addsSubtasks && !(root.editor && root.editor.taskInput)
    }

    FieldLineCoordinator {
        id: coordinator
        editor: root.editor
        view: field.view
        fieldColor: FieldLineStyle.fieldText
        onTextEdited: (text) => root.textEdited(text)
    }

    Connections {
        target: field.view
        function onSubmit() { root.submitted() }
        function onCancel() { root.cancelled() }
        function onTake() { root.taken() }
        function onMove(step) {
            if (root.overridesMove)
                root.moveOverridden(step)
            else
                root.moved(step)
        }
        function onAddSubtask() { root.subtaskRequested() }
        function onCalendar() { root.calendarRequested() }
    }

    Component.onCompleted: if (autofocus && focusEnabled) field.requestFocus(selectsOnFocus)
}
