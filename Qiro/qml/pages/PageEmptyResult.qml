import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// Under the header of a page whose list came out empty: why, and when
// filters hide the tasks, "Show all tasks" (default options, same layout).
Item {
    id: empty

    required property PageHeaderState pageState

    objectName: "pageEmptyResult"
    visible: pageState.emptyShown
    implicitWidth: column.implicitWidth
    implicitHeight: visible ? column.implicitHeight + 2 * ListStyle.emptyPadV : 0

    Column {
        id: column
        y: ListStyle.emptyPadV
        width: parent.width
        spacing: ListStyle.emptySpacing

        Text {
            objectName: "pageEmptyTitle"
            width: parent.width
            text: empty.pageState.emptyTitle
            textFormat: Text.PlainText
            color: Tokens.ink
            font.pixelSize: ListStyle.emptyTitleSize * Tokens.textScale
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "pageEmptyDetail"
            visible: text.length > 0
            width: parent.width
            text: empty.pageState.emptyDetail
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
            wrapMode: Text.Wrap
        }

        T.AbstractButton {
            id: showAll
            objectName: "showAllTasks"
            visible: empty.pageState.emptyShowsAll
            implicitWidth: showAllText.implicitWidth
            implicitHeight: showAllText.implicitHeight
            focusPolicy: Qt.TabFocus
            Accessible.name: showAllText.text
            onClicked: AppModel.page.resetPageFilters()

            Text {
                id: showAllText
                text: "Show all tasks"
                color: Tokens.accent
                font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
                font.underline: showAll.visualFocus
            }
        }
    }
}
