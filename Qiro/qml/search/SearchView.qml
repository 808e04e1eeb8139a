import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The Search page: the header, the search field bound to the search's query,
// the count line and the results (or an empty state), and, while a query is
// typed and completed tasks are left out, "Search completed tasks". The page
// keeps a lookup of its own while it is shown; the query stays with the search.
// By keyboard the results are one stop after the field: Down in the field
// (or Tab) enters them, Up and Down walk them, Return opens the one shown as
// current, Up on the first goes back to the field.
FocusScope {
    id: view

    objectName: "searchPage"

    SearchPage {
        id: page
        search: AppModel.search
    }

    function focusField() { field.forceActiveFocus() }
    function enterResults(index) {
        results.currentIndex = index
        results.positionViewAtIndex(index, ListView.Contain)
        results.forceActiveFocus(Qt.TabFocusReason)
    }

    Connections {
        target: AppModel.search
        function onFocusRequestChanged() { view.focusField() }
    }
    // One turn later, once the page is in place.
    Component.onCompleted: KivLater.call(view, view.focusField)

    Column {
        id: top
        x: Tokens.pageInset
        y: Tokens.toolbarHeight
        width: view.width - 2 * Tokens.pageInset
        spacing: 0

        ViewHeader {
            objectName: "searchHeader"
            width: parent.width
            title: "Search"
            subtitle: "Tasks and projects"
        }

        // The search field: symbol, text, and a clear button while there is a query.
        Rectangle {
            id: fieldBox
            objectName: "searchFieldBox"
            width: parent.width
            height: fieldRow.implicitHeight + 2 * PaletteStyle.fieldPadding
            radius: PaletteStyle.fieldRadius
            color: Tokens.background

            Row {
                id: fieldRow
                x: PaletteStyle.fieldPadding
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 2 * PaletteStyle.fieldPadding
                spacing: PaletteStyle.fieldSpacing

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifyingglass"
                    size: PaletteStyle.fieldGlyph
                    color: Tokens.secondaryInk
                }

                TextInput {
                    id: field
                    objectName: "searchField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: fieldRow.width - PaletteStyle.fieldGlyph - PaletteStyle.fieldSpacing
                           - (clear.visible ? clear.width + PaletteStyle.fieldSpacing : 0)
                    text: AppModel.search.query
                    onTextEdited: AppModel.search.query = text
                    font.pixelSize: Tokens.fontSizeRow * Tokens.textScale
                    color: Tokens.ink
                    selectionColor: Tokens.accent
                    selectedTextColor: Tokens.surface
                    clip: true
                    focus: true
                    Keys.onReturnPressed: page.openFirst()
                    Keys.onEnterPressed: page.openFirst()
                    Keys.onDownPressed: function (event) {
                        event.accepted = page.hasResults
                        if (page.hasResults)
                            view.enterResults(0)
                    }
                    Keys.onTabPressed: function (event) {
                        event.accepted = page.hasResults
                        if (page.hasResults)
                            view.enterResults(Math.max(0, Math.min(results.currentIndex, results.count - 1)))
                    }
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Search tasks, labels and comments"

                    Text {
                        objectName: "searchPlaceholder"
                        visible: field.text.length === 0 && field.preeditText.length === 0
                        text: "Search tasks, labels and comments"
                        textFormat: Text.PlainText
                        font: field.font
                        color: Tokens.faintInk
                        elide: Text.ElideRight
                        width: field.width
                    }
                }

                T.AbstractButton {
                    id: clear
                    objectName: "searchClear"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: AppModel.search.query.length > 0
                    width: PaletteStyle.fieldGlyph
                    height: PaletteStyle.fieldGlyph
                    focusPolicy: Qt.NoFocus
                    Accessible.name: "Clear search"
                    T.ToolTip.visible: hovered
                    T.ToolTip.text: "Clear search"
                    T.ToolTip.delay: 600
                    onClicked: {
                        page.clearQuery()
                        view.focusField()
                    }
                    Glyph {
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: PaletteStyle.fieldGlyph
                        color: Tokens.secondaryInk
                    }
                }
            }
        }

        Item { width: 1; height: PaletteStyle.fieldBelow }

        Item {
            width: parent.width
            height: page.hasResults ? count.implicitHeight + PaletteStyle.countBelow : 0
            Text {
                id: count
                objectName: "searchCount"
                visible: page.hasResults
                text: page.countText
                // A screen reader hears how many results there are.
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
                color: Tokens.secondaryInk
            }
        }
    }

    Component {
        id: completedButton
        Item {
            property string buttonName: "searchCompletedButton"
            width: results.width - results.leftMargin - results.rightMargin
            implicitHeight: page.showsCompletedButton ? button.implicitHeight + PaletteStyle.completedAbove : 0
            visible: page.showsCompletedButton
            T.AbstractButton {
                id: button
                objectName: parent.buttonName
                y: PaletteStyle.completedAbove
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                focusPolicy: Qt.NoFocus
                Accessible.name: label.text
                onClicked: page.searchCompleted()
                contentItem: Text {
                    id: label
                    text: "Search completed tasks"
                    textFormat: Text.PlainText
                    font.pixelSize: Tokens.fontSizeRow * Tokens.textScale
                    color: Tokens.accent
                }
            }
        }
    }

    Column {
        objectName: "searchEmpty"
        visible: !page.hasResults
        anchors.top: top.bottom
        x: Tokens.pageInset
        width: view.width - 2 * Tokens.pageInset

        EmptyState {
            objectName: "searchEmptyState"
            width: parent.width
            title: page.emptyTitle
            detail: "Search titles, notes, labels and comments, including archived projects."
        }
        Loader {
            x: Math.round((parent.width - width) / 2)
            sourceComponent: completedButton
            onLoaded: item.buttonName = "searchCompletedButtonEmpty"
        }
    }

    ListView {
        id: results
        objectName: "searchResults"
        visible: page.hasResults
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        leftMargin: Tokens.pageInset
        rightMargin: Tokens.pageInset
        // Room for the last row to scroll clear of the command bar and its sheet.
        bottomMargin: TalkStyle.pageClearance(Tokens.textScale) + AppModel.sidePane.sheetClearance
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.results
        T.ScrollBar.vertical: KivScrollBar {}
        footer: completedButton
        // One Tab stop; the arrows move inside (the list's own key navigation).
        activeFocusOnTab: page.hasResults
        keyNavigationWraps: false
        highlightFollowsCurrentItem: false
        onActiveFocusChanged: if (activeFocus && (currentIndex < 0 || currentIndex >= count)) currentIndex = 0
        Keys.onReturnPressed: if (currentIndex >= 0) page.open(currentIndex)
        Keys.onEnterPressed: if (currentIndex >= 0) page.open(currentIndex)
        Keys.onBacktabPressed: view.focusField()
        Keys.onUpPressed: function (event) {
            if (currentIndex <= 0)
                view.focusField()
            else
                event.accepted = false
        }

        delegate: T.AbstractButton {
            id: row
            objectName: "searchResult"

            required property int index
            required property string resultID
            required property bool isProject
            required property string title
            required property string notes
            required property string subtitle
            required property string symbol

            width: results.width - results.leftMargin - results.rightMargin
            implicitHeight: texts.implicitHeight + 2 * PaletteStyle.rowPadding
            focusPolicy: Qt.NoFocus
            // The list hands the keyboard to its current row.
            focus: ListView.isCurrentItem
            Accessible.role: Accessible.ListItem
            Accessible.name: title
            Accessible.description: subtitle
            onClicked: page.open(index)

            Rectangle {
                objectName: "searchResultFocus"
                anchors.fill: parent
                anchors.leftMargin: -PaletteStyle.rowSpacing / 2
                anchors.rightMargin: -PaletteStyle.rowSpacing / 2
                visible: row.activeFocus
                radius: Tokens.radiusRow
                color: Tokens.selectionTint
                border.width: Tokens.hairlineWidth
                border.color: Tokens.accent
            }

            Glyph {
                x: 0
                y: PaletteStyle.rowPadding
                width: PaletteStyle.rowSymbolFrame
                name: row.symbol
                size: Tokens.fontSizeRow * Tokens.textScale
                color: Tokens.secondaryInk
            }

            Column {
                id: texts
                x: PaletteStyle.rowSymbolFrame + PaletteStyle.rowSpacing
                y: PaletteStyle.rowPadding
                width: row.width - x - PaletteStyle.rowSpacing - chevron.width
                spacing: PaletteStyle.rowTextSpacing

                Text {
                    objectName: "searchResultTitle"
                    width: parent.width
                    text: row.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    // A long title's beginning: the results stay a list to scan.
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: Tokens.fontSizeRow * Tokens.textScale
                    color: Tokens.ink
                }
                Text {
                    objectName: "searchResultNotes"
                    visible: row.notes.length > 0
                    width: parent.width
                    text: row.notes
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
                    color: Tokens.secondaryInk
                }
                Text {
                    objectName: "searchResultSubtitle"
                    width: parent.width
                    text: row.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
                    color: Tokens.secondaryInk
                }
            }

            Glyph {
                id: chevron
                anchors.right: parent.right
                y: PaletteStyle.rowPadding
                name: "chevron.right"
                size: Tokens.fontSizeSmall * Tokens.textScale
                color: Tokens.faintInk
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Tokens.hairlineWidth
                color: Tokens.hairline
            }
        }
    }
}
