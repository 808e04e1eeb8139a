import QtQuick
import QiroDesign
import Qiro

// The start page: the onboarding column (372 wide) centred on the deep
// background, scrolling only when it is taller than the page. The cairn
// scales with the page's height (full at 800 points). While on screen the
// start flow's key filter is installed; coming on screen also re-checks
// the local model server.
Item {
    id: page

    objectName: "startPage"

    readonly property StartFlow flow: AppModel.onboarding.flow
    readonly property real cairnScale: Math.min(height / StartStyle.fullScaleHeight, 1)

    function arrive() {
        AppModel.onboarding.installStartKeyMonitor()
        AppModel.onboarding.refreshLocal()
    }

    Component.onCompleted: if (visible) arrive()
    Component.onDestruction: AppModel.onboarding.removeStartKeyMonitor()
    onVisibleChanged: visible ? arrive() : AppModel.onboarding.removeStartKeyMonitor()

    Rectangle {
        anchors.fill: parent
        visible: page.flow !== null
        color: Tokens.deepBackground
    }

    StartPageModel {
        id: facts
        views: AppModel.pageViews
        handoffs: AppModel.handoffs
        preferences: AppModel.preferences
        connection: AppModel.routerConnection
    }

    Flickable {
        id: scroller
        objectName: "startScroller"
        anchors.fill: parent
        visible: page.flow !== null
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        StartColumn {
            id: column
            width: StartStyle.columnWidth
            x: (scroller.width - width) / 2
            y: Math.max(0, (scroller.height - implicitHeight) / 2)
            flow: page.flow
            facts: facts
            cairnScale: page.cairnScale
        }
    }
}
