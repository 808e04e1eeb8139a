import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The page header: the title group (title, optional date line, summary or
// the page's count line) and the page controls (the Filters button). The
// controls sit flush right on the title's baseline when gap + title group +
// controls fit the width (a tie stays on one line); otherwise they drop under
// the title, lineGap below it, flush left. While the app is interactive the
// controls report where they sit for the filters panel.
Item {
    id: header

    required property PageHeaderState pageState
    property string title
    // Absent (undefined) leaves the line out; "" still takes its place.
    property var date: undefined
    // Absent (undefined) shows the page's count line.
    property var summary: undefined

    readonly property real gap: ListStyle.headerGap
    readonly property real lineGap: ListStyle.headerLineGap
    readonly property real need: gap + titleGroup.implicitWidth + controls.implicitWidth
    readonly property bool oneLine: need <= width
    readonly property real rowBaseline: Math.max(titleGroup.baselineOffset, controls.baselineOffset)
    readonly property real contentHeight: oneLine
        ? rowBaseline + Math.max(titleGroup.implicitHeight - titleGroup.baselineOffset,
                                 controls.implicitHeight - controls.baselineOffset)
        : titleGroup.implicitHeight + lineGap + controls.implicitHeight
    readonly property alias controls: controls
    readonly property alias titleGroup: titleGroup

    objectName: "pageHeader"
    implicitWidth: need
    implicitHeight: contentHeight + ListStyle.headerBottom

    Row {
        id: titleGroup
        objectName: "pageHeaderTitleGroup"
        x: 0
        y: header.oneLine ? header.rowBaseline - baselineOffset : 0
        spacing: ListStyle.headerSpacing
        baselineOffset: titleText.baselineOffset
        width: Math.min(implicitWidth, header.width)

        Text {
            id: titleText
            objectName: "pageHeaderTitle"
            text: header.title
            textFormat: Text.PlainText
            color: Tokens.ink
            font.pixelSize: ListStyle.headerTitleSize * Tokens.textScale
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
            width: Math.min(implicitWidth, header.width)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // The date and the count give way at the header's edge (a narrow
        // page beside the To place list), cut with "…" rather than mid-letter.
        Text {
            objectName: "pageHeaderDate"
            visible: header.date !== undefined
            anchors.baseline: titleText.baseline
            width: Math.min(implicitWidth, Math.max(0, header.width - x))
            text: header.date !== undefined ? header.date : ""
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            objectName: "pageHeaderSummary"
            readonly property string line: header.summary !== undefined ? header.summary : header.pageState.countText
            visible: line.length > 0
            anchors.baseline: titleText.baseline
            width: Math.min(implicitWidth, Math.max(0, header.width - x))
            text: line
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    // The page controls.
    Row {
        id: controls
        objectName: "pageControls"
        x: header.oneLine ? header.width - width : 0
        y: header.oneLine ? header.rowBaseline - baselineOffset : titleGroup.implicitHeight + header.lineGap
        spacing: ListStyle.controlsSpacing
        baselineOffset: filters.y + filters.baselineOffset

        // The day page's list hidden: its toggle stands here to bring it back.
        Loader {
            active: header.pageState.showsPlanToggle
            visible: active
            anchors.verticalCenter: filters.verticalCenter
            sourceComponent: PlanToggle {}
        }

        T.AbstractButton {
            id: filters
            objectName: "filtersButton"
            implicitWidth: filtersLabel.implicitWidth + 2 * ListStyle.filtersPadH
            implicitHeight: ListStyle.filtersHeight
            baselineOffset: filtersLabel.y + filtersText.y + filtersText.baselineOffset
            focusPolicy: Qt.TabFocus
            Accessible.name: "Filters"
            Accessible.description: header.pageState.ownerValue
            onClicked: header.pageState.toggleFilters()

            background: Rectangle {
                objectName: "filtersButtonBackground"
                radius: ListStyle.filtersRadius
                color: AppModel.page.filtersPresented ? Tokens.surface : "transparent"
                border.width: filters.visualFocus ? Tokens.hairlineWidth : 0
                border.color: Tokens.focusRing
            }

            Row {
                id: filtersLabel
                x: ListStyle.filtersPadH
                anchors.verticalCenter: parent.verticalCenter
                spacing: ListStyle.filtersSpacing

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "line.3.horizontal.decrease"
                    size: ListStyle.filtersGlyph
                    color: Tokens.secondaryInk
                }

                Text {
                    id: filtersText
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Filters")
                    color: Tokens.secondaryInk
                    font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
                }

                Text {
                    objectName: "filtersOwnerWord"
                    visible: text.length > 0
                    anchors.baseline: filtersText.baseline
                    text: header.pageState.ownerWord
                    textFormat: Text.PlainText
                    color: Tokens.accent
                    font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
                }

                Text {
                    objectName: "filtersCount"
                    visible: header.pageState.filterCount > 0
                    anchors.baseline: filtersText.baseline
                    text: header.pageState.filterCount
                    color: Tokens.accent
                    font.pixelSize: ListStyle.smallFontSize * Tokens.textScale
                }
            }
        }
    }

    // Where the controls sit, for the filters panel; only once interactive.
    Loader {
        objectName: "filtersAnchorLoader"
        active: AppModel.windowState.isInteractive
        x: controls.x
        y: controls.y
        width: controls.width
        height: controls.height
        sourceComponent: FilterAnchor {
            objectName: "filtersAnchor"
            page: AppModel.page
        }
    }
}
