import QtQuick
import QiroDesign
import Qiro

// The task's description, edited in place. Without focus, a description
// that names one of the brief's templates shows them as links, which open
// the brief in the app (never the system's opener); otherwise it is the
// text field ("Description" as its faint placeholder only while focused).
// While focused, a text ending in "template" offers the templates as chips.
// Writes go through the DescriptionSession (coalesced, merged).
Column {
    id: section

    property DescriptionSession session
    property TaskDetailModel model
    property Component hints: null
    readonly property bool focused: edit.activeFocus
    readonly property bool mentions: { model.templates; return model.mentionsTemplate(session.text) }
    readonly property real lineHeight: DetailStyle.bodyFontSize * Tokens.textScale + DetailStyle.bodyLineSpacing
    readonly property alias edit: edit

    spacing: DetailStyle.descriptionSpacing

    function focusDescription() { edit.forceActiveFocus() }

    Text {
        id: linked
        objectName: "descriptionLinks"
        visible: section.mentions && !section.focused
        width: parent.width
        text: {
            // The links follow the templates on offer (the task's project can change).
            section.model.templates
            return visible ? section.model.linkedDescription(section.session.text) : ""
        }
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        maximumLineCount: DetailStyle.descriptionMaxLines
        color: Tokens.strongInk
        linkColor: Tokens.accent
        lineHeightMode: Text.FixedHeight
        lineHeight: section.lineHeight
        font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
        // Every link here is handled in the app.
        onLinkActivated: (link) => section.model.openTemplateLink(link)
        TapHandler {
            onTapped: (point) => {
                if (linked.linkAt(point.position.x, point.position.y) === "")
                    section.focusDescription()
            }
        }
    }

    Flickable {
        id: scroller
        visible: !linked.visible
        width: parent.width
        height: Math.min(edit.implicitHeight,
                         section.lineHeight * (section.model.hasNoteBlock ? DetailStyle.descriptionMaxLinesWithNote
                                                                          : DetailStyle.descriptionMaxLines))
        contentWidth: width
        contentHeight: edit.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        TextEdit {
            id: edit
            objectName: "descriptionField"
            // Other code recognises the description by its placeholder.
            readonly property string placeholder: "Description"
            width: scroller.width
            // Not bound: a binding would reset the cursor on every outside change.
            Component.onCompleted: text = section.session.text
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            activeFocusOnTab: true
            color: Tokens.strongInk
            selectionColor: Tokens.accentWash
            selectedTextColor: Tokens.strongInk
            font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
            Accessible.role: Accessible.EditableText
            Accessible.name: "Description"
            onTextChanged: if (text !== section.session.text) section.session.edit(text)
            onActiveFocusChanged: section.session.setFocused(activeFocus)
            // Tab moves on; it is no character of a description.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            onCursorRectangleChanged: {
                if (cursorRectangle.y < scroller.contentY)
                    scroller.contentY = cursorRectangle.y
                else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                    scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
            }
            Connections {
                target: section.session
                // The stored text (an outside change or a merge) reaches the field.
                function onTextChanged() {
                    if (edit.text !== section.session.text) {
                        const atEnd = edit.cursorPosition >= edit.length
                        const at = edit.cursorPosition
                        edit.text = section.session.text
                        edit.cursorPosition = atEnd ? edit.length : Math.min(at, edit.length)
                    }
                }
            }
            Text {
                objectName: "descriptionPlaceholder"
                visible: edit.activeFocus && edit.length === 0
                text: edit.placeholder
                color: Tokens.faintInk
                font: edit.font
            }
        }
    }

    FlowLayout {
        id: chips
        objectName: "templateChips"
        visible: section.focused && !section.mentions && section.model.templates.length > 0
                 && section.model.endsWithTemplateWord(section.session.text)
        width: parent.width
        height: implicitHeight
        spacing: DetailStyle.chipSpacing
        Repeater {
            model: chips.visible ? section.model.templates : []
            AnswerChip {
                required property string modelData
                objectName: "templateChip_" + modelData
                title: modelData
                // A click must not take the focus from the field first.
                activeFocusOnTab: false
                onTriggered: {
                    // The chips go with this edit, so nothing may follow it here.
                    section.session.edit(section.model.insertTemplate(section.session.text, modelData))
                }
            }
        }
    }

    Loader {
        width: parent.width
        active: section.hints !== null
        sourceComponent: section.hints
        onLoaded: {
            item.text = Qt.binding(() => section.session.text)
            item.taskID = Qt.binding(() => section.model.taskID)
        }
    }
}
