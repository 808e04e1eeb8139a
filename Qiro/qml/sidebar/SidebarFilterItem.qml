import QtQuick
import QiroDesign
import Qiro
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse

// One saved filter's row with its menu (from the start, unlike projects).
SidebarRow {
    id: row

    required property Item sidebar
    required property string filterID
    required property string name
    required property string countText
    required property string needsYouValue
    // The menu (a SidebarMenu) once opened; kept.
    property Item menu: null

    objectName: "filterRow_" + name
    width: parent ? parent.width : 0
    title: name
    symbol: "line.3.horizontal.decrease"
    count: countText
    attention: true
    selected: AppModel.page.destination.kind === "savedFilter" && AppModel.page.destination.id === filterID
    Accessible.description: needsYouValue
    onClicked: AppModel.page.showSavedFilter(filterID)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: (mouse) => row.openMenu(mouse.x, mouse.y)
    }
    KivContextKeys {
        target: row
        onRequested: row.openMenu(row.width / 2, row.height / 2)
    }

    // Makes the menu at its first opening: named here, its file and the
    // kit's menu files would load with the first row.
    function openMenu(x, y) {
        if (!row.menu) {
            const made = KivOnUse.make(Qt.createComponent("SidebarMenu.qml"), row,
                                       { filterID: Qt.binding(() => row.filterID) })
            if (!made)
                return
            made.chosen.connect((key) => row.sidebar.runFilterItem(key, row.filterID, row.name))
            row.menu = made
        }
        row.menu.openAt(x, y)
    }
}
