import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The page filters panel, floating over the page beside its Filters button
// while AppModel.page.filtersPresented. It keeps no copy of the options: every
// control reads `facts` (the current page's effective options, counts and
// rules) and every press is one page operation, so the page behind changes at
// once. Escape or a click outside closes it; each showing starts afresh on the
// main page.
Item {
    id: panelRoot

    // View state, gone with the panel.
    property string chooser
    property string search
    property bool naming: false
    property string filterName

    readonly property var facts: filtersModel.facts

    function close() { filtersModel.close() }
    function openChooser(choice) {
        panelRoot.search = ""
        panelRoot.chooser = choice
    }

    objectName: "filtersPanelOverlay"

    FiltersPanelModel {
        id: filtersModel
        views: AppModel.pageViews
    }

    // The clear layer behind the panel: a click outside closes it.
    MouseArea {
        objectName: "filtersPanelOutside"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: panelRoot.close()
    }

    FocusScope {
        id: panel
        objectName: "filtersPanel"
        focus: true
        width: NavigationStyle.panelWidth
        height: body.implicitHeight
        x: {
            const anchor = AppModel.page.filtersAnchor
            const right = anchor.width > 0 ? anchor.x + anchor.width : panelRoot.width - Tokens.pageInset
            return Math.max(Tokens.pageInset, Math.min(right - width, panelRoot.width - width - Tokens.pageInset))
        }
        y: {
            const anchor = AppModel.page.filtersAnchor
            const top = anchor.height > 0 ? anchor.y + anchor.height + NavigationStyle.valueSpacing : Tokens.toolbarHeight
            return Math.max(Tokens.pageInset / 2, Math.min(top, panelRoot.height - height - Tokens.pageInset / 2))
        }
        Accessible.role: Accessible.Dialog
        Accessible.name: "Page filters"

        Keys.onEscapePressed: panelRoot.close()
        Component.onCompleted: forceActiveFocus()

        // Presses inside the panel never reach the layer behind it.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

        KivShadow {
            anchors.fill: frame
            source: frame
            radius: NavigationStyle.panelShadowRadius
            samples: 33
            verticalOffset: NavigationStyle.panelShadowOffset
        }
        ContinuousRect {
            id: frame
            anchors.fill: parent
            radius: NavigationStyle.panelRadius
            color: Tokens.surface
            borderColor: Tokens.hairline
            borderWidth: Tokens.hairlineWidth
        }

        Loader {
            id: body
            width: parent.width
            sourceComponent: panelRoot.chooser.length > 0 ? chooserPage : mainPage
            // Keys stay with the panel when the page they were on goes.
            onLoaded: if (!panel.activeFocus) panel.forceActiveFocus()
        }
    }

    Component {
        id: mainPage
        FiltersMainPage { overlay: panelRoot; panelModel: filtersModel }
    }
    Component {
        id: chooserPage
        FilterChooserPage { overlay: panelRoot; panelModel: filtersModel }
    }
}
