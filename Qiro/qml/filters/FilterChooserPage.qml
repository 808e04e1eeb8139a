import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// A chooser page of the panel (Group by, Sort, Label, Project). Options are
// asked of the model on every drawing: selected first for labels and
// projects, then in the localized numeric order; the find field filters them
// as typed. Group by and Sort return on a pick; Label and Project toggle and
// stay, with "All" to clear and "Done" to go back.
Column {
    id: page

    required property Item overlay
    required property var panelModel
    readonly property string choice: overlay.chooser
    readonly property bool multiple: choice === "Label" || choice === "Project"
    // Redrawn after every change of the page's options (facts change with them)
    // and of the store (labels and projects come and go).
    readonly property var options: page.optionsFor(overlay.facts, overlay.search, AppModel.rowInputs.rowRevision)
    readonly property int total: page.totalFor(overlay.facts, AppModel.rowInputs.rowRevision)

    // `facts` and `revision` are only what the bindings follow.
    function optionsFor(facts, search, revision) { return panelModel.options(choice, search) }
    function totalFor(facts, revision) { return panelModel.optionCount(choice) }
    function anySelected(facts, revision) {
        const all = panelModel.options(choice, "")
        for (let i = 0; i < all.length; ++i)
            if (all[i].selected)
                return true
        return false
    }
    function pick(id) {
        if (panelModel.pick(choice, id))
            overlay.chooser = ""
    }

    objectName: "filterChooserPage"
    width: parent ? parent.width : 0
    padding: NavigationStyle.chooserPad
    spacing: NavigationStyle.chooserSpacing

    Row {
        width: page.width - 2 * page.padding
        spacing: NavigationStyle.panelStackSpacing
        ChooserBackButton {
            anchors.verticalCenter: parent.verticalCenter
            onClicked: page.overlay.chooser = ""
        }
        Text {
            objectName: "chooserTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: page.choice
            textFormat: Text.PlainText
            font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
            font.weight: Font.DemiBold
            color: Tokens.ink
        }
    }

    Rectangle {
        visible: page.multiple
        width: page.width - 2 * page.padding
        height: find.implicitHeight
        radius: NavigationStyle.findRadius
        color: Tokens.deepBackground
        T.TextField {
            id: find
            implicitHeight: contentHeight + topPadding + bottomPadding
            objectName: "chooserFind"
            anchors.fill: parent
            padding: NavigationStyle.findPad
            placeholderText: "Find"
            placeholderTextColor: Tokens.faintInk
            color: Tokens.ink
            font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
            Accessible.name: "Find"
            text: page.overlay.search
            onTextEdited: page.overlay.search = text
            Component.onCompleted: if (page.multiple) forceActiveFocus()

            KivPlaceholder {}
        }
    }

    KivScrollView {
        id: scroll
        objectName: "chooserList"
        width: page.width - 2 * page.padding
        height: page.multiple ? NavigationStyle.longListHeight : NavigationStyle.shortListHeight
        contentWidth: availableWidth

        Column {
            width: scroll.availableWidth

            component OptionRow: T.AbstractButton {
                id: option
                property bool selected: false
                width: parent ? parent.width : 0
                height: NavigationStyle.optionHeight
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: selected
                background: Rectangle {
                    radius: NavigationStyle.chipRadius
                    color: option.down ? Tokens.alpha(Tokens.accent, NavigationStyle.tintOpacity) : "transparent"
                    border.width: option.visualFocus ? Tokens.hairlineWidth : 0
                    border.color: Tokens.accent
                }
                contentItem: Item {
                    Text {
                        x: NavigationStyle.valueSpacing
                        width: parent.width - 2 * NavigationStyle.valueSpacing - check.width
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                        color: Tokens.ink
                    }
                    Glyph {
                        id: check
                        objectName: "optionCheck"
                        anchors.right: parent.right
                        anchors.rightMargin: NavigationStyle.valueSpacing
                        anchors.verticalCenter: parent.verticalCenter
                        visible: option.selected
                        name: "checkmark"
                        size: NavigationStyle.panelFont
                        color: Tokens.accent
                    }
                }
            }

            OptionRow {
                objectName: "option_All"
                visible: page.multiple
                text: "All"
                selected: page.multiple && !page.anySelected(page.overlay.facts, AppModel.rowInputs.rowRevision)
                onClicked: page.panelModel.clearChoice(page.choice)
            }
            Repeater {
                model: page.options
                OptionRow {
                    required property var modelData
                    objectName: "option_" + modelData.name
                    text: modelData.name
                    selected: modelData.selected
                    onClicked: page.pick(modelData.id)
                }
            }
            Text {
                objectName: "noOptions"
                visible: page.total === 0
                width: parent.width
                topPadding: NavigationStyle.emptyPadV
                bottomPadding: NavigationStyle.emptyPadV
                horizontalAlignment: Text.AlignHCenter
                text: "No options yet"
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.panelFont * Tokens.textScale
                color: Tokens.secondaryInk
            }
        }
    }

    PanelTextButton {
        objectName: "chooserDone"
        visible: page.multiple
        width: page.width - 2 * page.padding
        alignment: Text.AlignRight
        text: "Done"
        onClicked: page.overlay.chooser = ""
    }
}
