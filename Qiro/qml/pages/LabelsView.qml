import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The Labels page: every label with its open-task count, a way into each
// label's page, an actions menu (rename, delete) per label and a field that
// creates a new label. Every change is a named, undoable page edit.
FocusScope {
    id: page

    property string newLabel: ""
    // The label whose rename dialog is open; "" when none.
    property string renamingLabel: ""
    property string labelDraft: ""

    objectName: "labelsPage"

    LabelListModel {
        id: labels
        // Kept while another page shows, it lets go of its rows.
        views: page.visible ? AppModel.pageViews : null
    }

    ListView {
        id: list
        objectName: "labelsList"
        anchors.fill: parent
        // The strip above the header is the list's own margin: the header
        // scrolls away whole and leaves no empty band behind.
        topMargin: Tokens.toolbarHeight
        leftMargin: Tokens.pageInset
        // Stops at the readable width, flush left, as every list does.
        rightMargin: Math.max(Tokens.pageInset, width - Tokens.pageInset - ListStyle.readableListWidth)
        // Room for the last row to scroll clear of the command bar and its sheet.
        bottomMargin: TalkStyle.pageClearance(Tokens.textScale) + AppModel.sidePane.sheetClearance
        clip: true
        focus: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: labels
        keyNavigationEnabled: false
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        property bool listKeysSurface: true
        T.ScrollBar.vertical: KivScrollBar {}

        header: Column {
            width: list.width - list.leftMargin - list.rightMargin

            ViewHeader {
                objectName: "labelsHeader"
                width: parent.width
                title: "Labels"
            }

            EmptyState {
                objectName: "labelsEmptyState"
                visible: labels.count === 0
                width: parent.width
                height: visible ? implicitHeight : 0
                title: "No labels yet"
                detail: "Type @label in any task to create one."
            }
        }

        delegate: Item {
            id: labelRow

            required property string name
            required property int count

            objectName: "labelRow"
            width: list.width - list.leftMargin - list.rightMargin
            implicitHeight: rowContent.implicitHeight + 2 * ListStyle.labelRowPadV
            height: implicitHeight

            Row {
                id: rowContent
                y: ListStyle.labelRowPadV
                width: parent.width
                spacing: ListStyle.addSpacing

                T.AbstractButton {
                    id: openButton
                    objectName: "openLabel"
                    width: parent.width - menu.width - parent.spacing
                    implicitHeight: openRow.implicitHeight
                    focusPolicy: Qt.TabFocus
                    Accessible.name: labelRow.name
                    onClicked: AppModel.page.showLabel(labelRow.name)

                    Row {
                        id: openRow
                        width: parent.width
                        spacing: ListStyle.addSpacing

                        Item {
                            width: ListStyle.labelTagBox
                            height: nameText.implicitHeight
                            Glyph {
                                anchors.centerIn: parent
                                name: "tag"
                                size: ListStyle.bodyFontSize
                                color: Tokens.secondaryInk
                            }
                        }

                        Text {
                            id: nameText
                            objectName: "labelName"
                            width: parent.width - ListStyle.labelTagBox - countText.width - 2 * parent.spacing
                            text: labelRow.name
                            textFormat: Text.PlainText
                            color: Tokens.ink
                            font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
                            font.underline: openButton.visualFocus
                            elide: Text.ElideRight
                        }

                        Text {
                            id: countText
                            objectName: "labelCount"
                            anchors.verticalCenter: nameText.verticalCenter
                            visible: labelRow.count > 0
                            width: visible ? implicitWidth : 0
                            text: Counted.number(labelRow.count)
                            color: Tokens.secondaryInk
                            font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
                        }
                    }
                }

                KivMenu {
                    id: menu
                    objectName: "labelActions"
                    bare: true
                    glyph: "ellipsis"
                    glyphColor: Tokens.secondaryInk
                    implicitWidth: ListStyle.menuTrigger
                    implicitHeight: ListStyle.menuTrigger
                    Accessible.name: "Actions for @" + labelRow.name

                    items: Component {
                        KivMenuHolder {
                            KivMenuButton {
                                objectName: "renameLabel"
                                text: "Rename label"
                                onTriggered: {
                                    page.labelDraft = labelRow.name
                                    page.renamingLabel = labelRow.name
                                }
                            }
                            KivMenuButton {
                                objectName: "deleteLabel"
                                text: "Delete label"
                                role: KivButton.RoleDestructive
                                // After the menu has closed: the row goes away with the label.
                                onTriggered: {
                                    const name = labelRow.name
                                    const edits = AppModel.pageEdits
                                    KivLater.call(page, () => edits.deleteLabelFromPage(name))
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: Tokens.hairlineWidth
                color: Tokens.hairline
            }
        }

        footer: Item {
            width: list.width - list.leftMargin - list.rightMargin
            implicitHeight: newRow.implicitHeight + 2 * ListStyle.labelRowPadV
            height: implicitHeight

            Row {
                id: newRow
                y: ListStyle.labelRowPadV
                width: parent.width
                spacing: ListStyle.addSpacing

                Item {
                    width: ListStyle.addGlyphBox
                    height: newField.implicitHeight
                    Glyph {
                        anchors.centerIn: parent
                        name: "plus"
                        size: ListStyle.addGlyphSize
                        color: Tokens.accent
                    }
                }

                T.TextField {
                    id: newField
                    objectName: "newLabelField"
                    width: parent.width - ListStyle.addGlyphBox - parent.spacing
                    text: page.newLabel
                    color: Tokens.ink
                    selectionColor: Tokens.selectionTint
                    selectedTextColor: Tokens.ink
                    font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
                    implicitHeight: contentHeight
                    onTextEdited: page.newLabel = text
                    Keys.onReturnPressed: page.addLabel()
                    Keys.onEnterPressed: page.addLabel()

                    Text {
                        visible: !newField.length && !newField.preeditText
                        text: "New label"
                        color: Tokens.faintInk
                        font: newField.font
                    }
                }
            }
        }
    }

    onRenamingLabelChanged: {
        if (renamingLabel.length > 0)
            renameSheet.open()
        else
            renameSheet.close()
    }

    function addLabel() {
        AppModel.pageEdits.addLabelFromPage(page.newLabel)
        page.newLabel = ""
    }

    KivDialogSheet {
        id: renameSheet
        objectName: "renameLabelSheet"
        title: "Rename label"
        message: ""
        onClosed: page.renamingLabel = ""
        onOpened: draftField.forceActiveFocus()

        KivTextField {
            id: draftField
            objectName: "labelDraftField"
            implicitWidth: ListStyle.dialogFieldWidth
            placeholderText: "Label name"
            text: page.labelDraft
            onTextEdited: page.labelDraft = text
        }

        actions: [
            KivDialogButton {
                objectName: "saveLabel"
                text: "Save"
                enabled: page.labelDraft.trim().length > 0
                onClicked: {
                    if (page.renamingLabel.length > 0)
                        AppModel.pageEdits.renameLabelFromPage(page.renamingLabel, page.labelDraft)
                    page.renamingLabel = ""
                }
            },
            KivDialogButton {
                objectName: "cancelRename"
                text: "Cancel"
                role: KivButton.RoleCancel
                onClicked: page.renamingLabel = ""
            }
        ]
    }
}
