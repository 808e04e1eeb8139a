import QtQuick
import QiroDesign
import Qiro

// The strip under the list pages' add field: the recognised fields of the
// typed line as chips, or, while none is recognised, examples of what the
// parser understands. Always 26 points high.
//
// Host API: `text` (the typed line), `projectID` (the page's project, for
// its sections; "" for none) and `literal` ([[start, end], ...]).
Item {
    id: preview

    property alias text: rest.text
    property alias projectID: rest.projectID
    property alias literal: rest.literal

    implicitWidth: 480
    height: FieldLineStyle.previewHeight

    FieldRestModel {
        id: rest
        store: AppModel.store
    }

    Text {
        objectName: "quickAddHint"
        visible: !rest.hasFields
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        elide: Text.ElideRight
        maximumLineCount: 1
        text: "Try: tomorrow 5pm · every mon · #Project · @label · p1 · !30 min before · for 90 min"
        textFormat: Text.PlainText
        font.pixelSize: FieldLineStyle.previewFontSize
        color: Tokens.faintInk
    }

    FieldRestLine {
        objectName: "quickAddChips"
        visible: rest.hasFields
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        values: rest
        showsProject: true
    }
}
