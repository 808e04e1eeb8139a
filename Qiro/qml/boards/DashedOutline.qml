import QtQuick

// A rounded outline drawn inside the item's edge, solid or dashed
// (`dash` on, `gap` off, in points). Its shape comes from a file of its own,
// loaded when the first outline is made: QtQuick.Shapes is a plugin to load,
// and every board card names an outline long before one is dragged.
Item {
    id: outline

    property color color: "transparent"
    property real lineWidth: 1
    property real radius: 0
    property real dash: 0
    property real gap: 0

    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(Qt.resolvedUrl("DashedOutlineShape.qml"), { outline: outline })
    }
}
