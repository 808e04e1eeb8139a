import QtQuick
import QiroDesign

// The large title at the top of a page (28, bold, tracking -0.56), with an
// optional subtitle (13, secondary ink) sharing its first baseline, 12 to
// its right. The 28 below belong to the header, so pages stack their content
// right under it. Both texts are shown as given, never as markup.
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
        textFormat: Text.PlainText
        color: Tokens.ink
        font.pixelSize: Tokens.fontSizeTitle * Tokens.textScale
        font.weight: Font.Bold
        font.letterSpacing: Tokens.trackingTitle
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        id: subtitleText
        objectName: "viewHeaderSubtitle"
        visible: header.subtitle.length > 0
        anchors.left: titleText.right
        anchors.leftMargin: Tokens.spacingGroup
        anchors.right: header.right
        anchors.baseline: titleText.baseline
        text: header.subtitle
        textFormat: Text.PlainText
        color: Tokens.secondaryInk
        font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
