import QtQuick
import QtQuick.Layouts
import QiroDesign

// The heading of a section inside a page: the title (13, semibold), an
// optional detail beside it (13 unless the caller's text sets its own font),
// a spacer and an optional trailing item, then a 1-point hairline rule 8
// below the row.
Item {
    id: header

    property string title
    property string detail
    // The trailing item, placed at the row's end (none by default).
    property Item trailing: null

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 8 + Tokens.hairlineWidth

    RowLayout {
        id: row
        width: parent.width

        Text {
            objectName: "sectionHeaderTitle"
            text: header.title
            textFormat: Text.PlainText
            font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
            font.weight: Font.DemiBold
            color: Tokens.ink
            elide: Text.ElideRight
            Layout.maximumWidth: row.width
        }

        Text {
            objectName: "sectionHeaderDetail"
            visible: header.detail.length > 0
            text: header.detail
            textFormat: Text.PlainText
            font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
            color: Tokens.secondaryInk
            elide: Text.ElideRight
        }

        Item {
            Layout.fillWidth: true
        }

        Item {
            id: trailingSlot
            implicitWidth: header.trailing ? header.trailing.implicitWidth : 0
            implicitHeight: header.trailing ? header.trailing.implicitHeight : 0
        }
    }

    onTrailingChanged: {
        if (trailing)
            trailing.parent = trailingSlot
    }

    Rectangle {
        y: row.height + 8
        width: parent.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }
}
