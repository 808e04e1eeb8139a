import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The roadmap of a page: a timeline 760 high hosting SimpleTimelineGrid in a
// Flickable whose content is the timeline's frame (80 points of room below).
// Another project gets a new timeline: scroll, anchor and Undo line start over.
Item {
    id: view

    property string projectID: ""
    readonly property var grid: loader.item ? loader.item.grid : null

    objectName: "simpleRoadmapView"
    implicitHeight: BoardStyle.roadmapHeight

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: timeline
    }
    onProjectIDChanged: {
        loader.active = false
        loader.active = true
    }

    Component {
        id: timeline
        Flickable {
            id: flick
            objectName: "roadmapFlickable"
            readonly property alias grid: grid
            contentWidth: grid.frameSize.width
            contentHeight: grid.frameSize.height
            bottomMargin: BoardStyle.roadmapBottomInset
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            T.ScrollBar.horizontal: KivScrollBar {}
            T.ScrollBar.vertical: KivScrollBar {}

            SimpleTimelineGrid {
                id: grid
                objectName: "timelineGrid"
                x: flick.contentX
                y: flick.contentY
                width: flick.width
                height: flick.height
                views: AppModel.pageViews
                projectID: view.projectID
                flickable: flick
                dark: Tokens.dark
                focus: true
                // Its bars are read as elements of their own (RoadmapAccessible).
                Accessible.role: Accessible.Grouping
                Accessible.name: "Roadmap"

                // A bar's title cut short shows whole in a tag.
                KivToolTip {
                    objectName: "roadmapTitleTip"
                    visible: grid.cutTitle.length > 0
                    delay: 600
                    text: grid.cutTitle
                    around: grid.cutTitleRect
                }
            }
        }
    }
}
