import QtQuick
import QiroDesign
import Qiro

// About me: a few lines Kiv reads for every project. The shared AboutMeEditor
// writes only the owner's own edits, 0.4 seconds after typing and when the
// section hides, and reloads whenever it is shown.
Column {
    id: section

    objectName: "aboutMeSection"
    spacing: AccountStyle.buttonSpacing

    AboutMeEditor {
        id: editor
        briefs: AppModel.briefs
    }
    onVisibleChanged: visible ? editor.shown() : editor.hidden()
    Component.onCompleted: editor.shown()
    Component.onDestruction: editor.hidden()
    // The settings window is kept when closed: its hiding saves too.
    Connections {
        target: section.Window.window
        function onVisibleChanged() {
            if (section.Window.window.visible)
                editor.shown()
            else
                editor.hidden()
        }
    }

    Column {
        spacing: AccountStyle.chipTop
        Text {
            text: "About me"
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.settingsBodySize
            color: Tokens.ink
        }
        Text {
            width: section.width
            text: "A few lines Kiv reads for every project. A project's brief can say otherwise."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
    }
    Rectangle {
        width: section.width
        height: AccountStyle.aboutEditorHeight + 2 * AccountStyle.buttonSpacing
        radius: AccountStyle.aboutEditorRadius
        color: "transparent"
        border.width: Tokens.hairlineWidth
        border.color: edit.activeFocus ? Tokens.accent : Tokens.hairline
        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: AccountStyle.buttonSpacing
            contentHeight: edit.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            TextEdit {
                id: edit
                objectName: "aboutMeField"
                width: scroller.width
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                font.pixelSize: AccountStyle.settingsBodySize
                color: Tokens.ink
                selectionColor: Tokens.accentWash
                selectedTextColor: Tokens.ink
                Accessible.name: "About me"
                text: editor.text
                onTextChanged: if (text !== editor.text) editor.text = text
                onActiveFocusChanged: if (!activeFocus) editor.saveNow()
                Keys.onTabPressed: function (event) {
                    const next = edit.nextItemInFocusChain(true)
                    if (next) next.forceActiveFocus(Qt.TabFocusReason)
                    event.accepted = true
                }
            }
        }
    }
    Item {
        width: section.width
        height: counter.implicitHeight
        Text {
            width: parent.width - counter.width - AccountStyle.buttonSpacing
            text: "Kiv can suggest a line. Only you change this."
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
        Text {
            id: counter
            objectName: "aboutMeCounter"
            anchors.right: parent.right
            text: editor.counterText
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.settingsCaptionSize
            color: Tokens.secondaryInk
        }
    }
}
