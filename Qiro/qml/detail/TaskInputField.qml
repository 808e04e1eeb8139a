import QtQuick
import QiroDesign
import Qiro

// The input in which a whole task line is typed with its fields ("Call Dad
// sunday 6pm p2"): the title editor, the capture palette and the day grid
// use it. The owner holds the line: it sets `text` and `literal` and takes
// the edits back from `textEdited` and `literalEdited`. The field shows the
// suggestions for the field word at the caret (Tab or a click takes one,
// Up/Down move the highlight, Ctrl+Down opens the date pop-over) and reports
// Return (`submitted`), Escape (`cancelled`), focus and height. It never
// writes to the store.
Item {
    id: root

    property string text
    property var literal: []
    property string projectID
    // The task whose due moment the date suggestions start from.
    property string dueTaskID
    // Date, start and duration words stay in the title.
    property bool fixedSchedule: false
    // The whole line is the title: no field is read.
    property bool literalText: false
    property string placeholder
    property real fontSize: Tokens.fontSizeBody * Tokens.textScale
    property int fontWeight: Font.Normal
    property bool autofocus: false
    property bool focusEnabled: true
    // Each new value takes the focus (when enabled) and starts a fresh editor
    // holding the same text and literal ranges.
    property int focusRequest: 0
    property bool selectsOnFocus: false
    // Set to route Up and Down to `moveOverridden` instead of the highlight.
    property bool overridesMove: false
    // Breaks the line at the width; the height follows the text.
    property bool wraps: false
    // Return ends editing, except in the capture palette's field.
    readonly property bool endsOnSubmit: placeholder !== "What should get done?"
    readonly property alias inputModel: inputModel
    readonly property alias textField: textField
    readonly property bool hasFocus: textField.hasFocus
    // The suggestions' right edge in the field while they show, else 0: a
    // host's note beside the field stays clear of them.
    readonly property real choicesRight: choices.item && choices.item.visible ? choices.x + choices.item.width : 0

    signal textEdited(string text)
    signal literalEdited(var literal)
    signal focusReported(bool focused)
    signal heightReported(real height)
    signal moveOverridden(int step)
    signal submitted()
    signal cancelled()

    implicitHeight: textField.implicitHeight
    implicitWidth: textField.implicitWidth

    function requestFocus(selectAll) { textField.requestFocus(selectAll) }

    TaskInputModel {
        id: inputModel
        store: AppModel.store
        text: root.text
        literal: root.literal
        projectID: root.projectID
        dueTaskID: root.dueTaskID
        fixedSchedule: root.fixedSchedule
        literalText: root.literalText
        focusRequest: root.focusRequest
        focusEnabled: root.focusEnabled
        onTextChanged: if (text !== root.text) root.textEdited(text)
        onLiteralChanged: if (JSON.stringify(literal) !== JSON.stringify(root.literal)) root.literalEdited(literal)
    }

    FieldLineTextField {
        id: textField
        objectName: "taskInputTextField"
        anchors.fill: parent
        editor: inputModel.editor
        fontSize: root.fontSize
        fontWeight: root.fontWeight
        placeholder: root.placeholder
        autofocus: root.autofocus
        focusEnabled: root.focusEnabled
        focusRequest: root.focusRequest
        selectsOnFocus: root.selectsOnFocus
        addsSubtasks: false
        overridesMove: root.overridesMove
        wraps: root.wraps
        onHeightReported: (height) => {
            inputModel.reportHeight(height)
            root.heightReported(height)
        }
        takesChoices: inputModel.suggestionsShown
        onHasFocusChanged: {
            inputModel.focused = hasFocus
            root.focusReported(hasFocus)
        }
        onSubmitted: {
            root.submitted()
            if (root.endsOnSubmit && textField.edit.activeFocus)
                textField.edit.focus = false
        }
        onCancelled: root.cancelled()
        onTaken: inputModel.takeHighlighted()
        onMoved: (step) => inputModel.moveHighlight(step)
        onMoveOverridden: (step) => root.moveOverridden(step)
        onCalendarRequested: inputModel.openCalendar()
    }

    // Made the first time it shows (its shadow costs more than the rest of
    // the field), then kept.
    Loader {
        id: choices
        readonly property bool wanted: inputModel.suggestionsShown && inputModel.editor !== null
                                       && inputModel.editor.calendar === ""
        z: 10
        y: Math.max(root.fontSize + 6, inputModel.fieldHeight) + 6
        active: false
        onWantedChanged: if (wanted) active = true
        Component.onCompleted: if (wanted) active = true
        sourceComponent: FieldChoicesList {
            objectName: "taskInputChoices"
            choices: inputModel.choices
            visible: inputModel.suggestionsShown && inputModel.editor !== null && inputModel.editor.calendar === ""
            onPicked: (row) => inputModel.perform(row)
        }
    }

    FieldCalendarSlot {
        lineModel: inputModel
        popoverY: root.height + FieldLineStyle.panelOffset
    }
}
