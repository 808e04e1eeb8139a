import QtQuick
import QiroDesign
import Qiro

// One saved filter's row with its menu (from the start, unlike projects).
SidebarRow {
    id: row

    required property Item sidebar
    required property string filterID
    required property string name
    required property string countText
    required property string needsYouValue

    objectName: "filterRow_" + name
    width: parent ? parent.width : 0
    title: name
    symbol: "line.3.horizontal.decrease"
    count: countText
    attention: true
    selected: AppModel.destination.kind === "savedFilter" && AppModel.destination.id === filterID
    Accessible.description: needsYouValue
    onClicked: AppModel.showSavedFilter(filterID)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: (mouse) => menu.openAt(mouse.x, mouse.y)
    }
    KivContextKeys {
        target: row
        onRequested: menu.openAt(row.width / 2, row.height / 2)
    }
    SidebarMenu {
        id: menu
        filterID: row.filterID
        onChosen: (key) => row.sidebar.runFilterItem(key, row.filterID, row.name)
    }
}
