import QtQuick
import QiroDesign

// The large title at the top of a page, with an optional subtitle sharing its
// first baseline. The space below the title belongs to the header, so pages
// stack their content right under it.
Item {
    id: header

    property string title
    property string subtitle

    implicitWidth: titleText.implicitWidth
                   + (subtitleText.visible ? Tokens.spacingGroup + subtitleText.implicitWidth : 0)
    implicitHeight: titleText.implicitHeight + Tokens.spacingSection

    Text {
        id: titleText
        objectName: "viewHeaderTitle"
        width: Math.min(implicitWidth, header.width)
        text: header.title
        color: Tokens.textPrimary
        font.pixelSize: Tokens.fontSizeTitle
        font.weight: Font.Bold
        font.letterSpacing: Tokens.trackingTitle
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        id: subtitleText
        visible: header.subtitle.length > 0
        anchors.left: titleText.right
        anchors.leftMargin: Tokens.spacingGroup
        anchors.right: header.right
        anchors.baseline: titleText.baseline
        text: header.subtitle
        color: Tokens.textSecondary
        font.pixelSize: Tokens.fontSizeBody
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
