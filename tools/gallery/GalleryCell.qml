import QtQuick
import QiroDesign

// A caption above one specimen.
Column {
    property string caption
    default property alias specimen: holder.data

    spacing: 6

    Text {
        text: parent.caption
        color: Tokens.faintInk
        font.pixelSize: 11
    }

    Item {
        id: holder
        width: childrenRect.width
        height: childrenRect.height
    }
}
