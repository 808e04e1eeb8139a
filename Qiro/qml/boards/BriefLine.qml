import QtQuick
import QiroDesign
import Qiro

// The project's brief line at the top of its page: the brief's first line, or
// an invitation to write one. A click opens the brief in the side pane, or
// closes it when it is the one open; the page and the open task stay. Tab
// reaches it; Return or Space does what a click does.
Item {
    id: line

    property string projectID
    readonly property string summary: { AppModel.rowInputs.rowRevision; return AppModel.briefs.briefSummary(projectID) }
    readonly property bool empty: { AppModel.rowInputs.rowRevision; return AppModel.briefs.briefText(projectID).length === 0 }
    readonly property bool open: AppModel.briefs.briefOpen === projectID
    readonly property real fontSize: AccountStyle.briefLineSize * Tokens.textScale

    objectName: "briefLine"
    implicitHeight: Math.max(AccountStyle.briefLineMinHeight, label.implicitHeight)
    visible: projectID !== ""
    Accessible.role: Accessible.Button
    Accessible.name: empty ? "Add a brief" : "Brief. " + summary
    Accessible.description: open ? "Open" : "Closed"
    Accessible.onPressAction: AppModel.briefs.toggleBriefLine(projectID)
    activeFocusOnTab: true
    Keys.onReturnPressed: AppModel.briefs.toggleBriefLine(projectID)
    Keys.onEnterPressed: AppModel.briefs.toggleBriefLine(projectID)
    Keys.onSpacePressed: AppModel.briefs.toggleBriefLine(projectID)

    Rectangle {
        // The keyboard's focus.
        anchors.fill: parent
        visible: line.activeFocus
        radius: AccountStyle.rowRadius
        color: "transparent"
        border.width: Tokens.hairlineWidth
        border.color: Tokens.accent
    }

    Row {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        x: AccountStyle.glyphNudge * 2
        width: parent.width - x - AccountStyle.briefLineSpacing
        spacing: AccountStyle.briefLineSpacing
        Item {
            width: AccountStyle.briefLineGlyphBox
            height: line.fontSize
            Glyph {
                anchors.centerIn: parent
                name: "doc.text"
                size: line.fontSize
                color: line.empty ? Tokens.secondaryInk : Tokens.accent
            }
        }
        Text {
            id: addText
            visible: line.empty
            text: "Add a brief"
            textFormat: Text.PlainText
            font.pixelSize: line.fontSize
            color: Tokens.accent
        }
        Text {
            width: Math.max(0, label.width - AccountStyle.briefLineGlyphBox - label.spacing
                                  - (line.empty ? addText.implicitWidth + label.spacing : 0))
            text: line.empty ? "What this is and how you like it done" : line.summary
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: line.fontSize
            color: line.empty ? Tokens.secondaryInk : Tokens.ink
        }
    }
    MouseArea {
        objectName: "briefLineArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: AppModel.briefs.toggleBriefLine(line.projectID)
    }
}
