import QtQuick
import QiroDesign

// A section's caption ("FAVORITES", "FILTERS", "PROJECTS"), with an optional
// add button at its right end.
Item {
    id: header

    property string title
    property string addTip
    signal addClicked()

    implicitHeight: Math.max(caption.implicitHeight + NavigationStyle.sectionPadTop + NavigationStyle.sectionPadBottom,
                             add.visible ? add.implicitHeight : 0)

    Text {
        id: caption
        x: NavigationStyle.sectionPadH
        y: NavigationStyle.sectionPadTop
        text: header.title
        textFormat: Text.PlainText
        font.pixelSize: NavigationStyle.sectionFont * Tokens.textScale
        font.weight: Font.DemiBold
        font.letterSpacing: NavigationStyle.sectionTracking
        color: Tokens.secondaryInk
        Accessible.role: Accessible.Heading
        Accessible.name: header.title
    }
    SidebarAddGlyph {
        id: add
        objectName: "sidebarAdd_" + header.title
        visible: header.addTip.length > 0
        tip: header.addTip
        anchors.right: parent.right
        anchors.rightMargin: NavigationStyle.addPadRight
        anchors.verticalCenter: caption.verticalCenter
        onClicked: header.addClicked()
    }
}
