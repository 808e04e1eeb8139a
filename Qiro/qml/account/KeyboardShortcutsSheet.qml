import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The keyboard-shortcut sheet over the main window while
// AppModel.accountMenu.shortcutsPresented: every key Qiro answers to, in
// groups. Up, Down, Page Up and Page Down scroll; "Done", Escape or a click on
// the scrim close it.
SheetCard {
    id: sheet

    objectName: "shortcutsSheet"
    title: "Keyboard shortcuts"
    subtitle: "A text field with the keyboard takes its own keys first."
    card.objectName: "shortcutsCard"
    doneButton.objectName: "shortcutsDone"
    onDismissed: AppModel.accountMenu.shortcutsPresented = false

    function scrollBy(step) {
        scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height, scroller.contentY + step))
    }
    Keys.onUpPressed: scrollBy(-AccountStyle.shortcutLineStep)
    Keys.onDownPressed: scrollBy(AccountStyle.shortcutLineStep)
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
            scrollBy(event.key === Qt.Key_PageDown ? scroller.height : -scroller.height)
            event.accepted = true
        }
    }

    Flickable {
        id: scroller
        objectName: "shortcutsList"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: groups.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: KivScrollBar {}

        Column {
            id: groups
            width: scroller.width
            spacing: AccountStyle.shortcutGroupGap
            Repeater {
                model: ShellState.keyboardShortcuts()
                delegate: Column {
                    id: group
                    required property var modelData
                    required property int index
                    objectName: "shortcutGroup_" + index
                    width: groups.width
                    spacing: AccountStyle.shortcutLineGap
                    Text {
                        text: group.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: AccountStyle.activityBodySize
                        font.weight: Font.DemiBold
                        color: Tokens.ink
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Repeater {
                        model: group.modelData.lines
                        delegate: Item {
                            id: line
                            required property var modelData
                            width: group.width
                            height: Math.max(keys.implicitHeight, action.implicitHeight)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: line.modelData.action + ": " + line.modelData.keys
                            Text {
                                id: keys
                                objectName: "shortcutKeys"
                                width: AccountStyle.shortcutKeysWidth
                                text: line.modelData.keys
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: AccountStyle.activityDateSize * Tokens.textScale
                                font.weight: Font.Medium
                                color: Tokens.secondaryInk
                            }
                            Text {
                                id: action
                                objectName: "shortcutAction"
                                anchors.left: keys.right
                                anchors.right: parent.right
                                anchors.leftMargin: AccountStyle.activitySpacing
                                text: line.modelData.action
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: AccountStyle.activityDateSize * Tokens.textScale
                                color: Tokens.ink
                            }
                        }
                    }
                }
            }
        }
    }
}
