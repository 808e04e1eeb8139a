import QtQuick
import QiroDesign

// The fading accent wash behind something that just landed (a new row, the
// project that received it). Each wash starts at full strength and fades out
// once; place a new one (e.g. keyed by AppModel.viewRequests.landingID) to replay it. With
// reduce motion nothing is drawn; in a still picture it stays unfaded.
Rectangle {
    id: wash

    property bool reduceMotion: Tokens.reduceMotion
    property bool snapshot: false
    property real fade: NavigationStyle.washOpacity

    objectName: "landingWash"
    radius: NavigationStyle.rowRadius
    color: Tokens.alpha(Tokens.accent,
                        wash.reduceMotion ? 0 : wash.snapshot ? NavigationStyle.washOpacity : wash.fade)
    enabled: false
    Accessible.ignored: true

    NumberAnimation on fade {
        running: !wash.reduceMotion && !wash.snapshot
        from: NavigationStyle.washOpacity
        to: 0
        duration: NavigationStyle.washDuration
        easing.type: Easing.OutCubic
    }
}
