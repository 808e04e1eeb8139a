import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's scroll view: scrolls along `axes` and shows the kit's scroll
// bars unless `showsIndicators` is off. Content declared inside scrolls; a
// single Flickable-based child (ListView) is used directly, as ScrollView does.
T.ScrollView {
    id: control

    // Qt.Vertical, Qt.Horizontal or both.
    property int axes: Qt.Vertical
    property bool showsIndicators: true

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    // Along an axis that does not scroll, the content takes the view's size.
    Binding on contentWidth {
        when: !(control.axes & Qt.Horizontal)
        value: control.availableWidth
    }

    T.ScrollBar.vertical: KivScrollBar {
        id: verticalBar
        parent: control
        x: control.mirrored ? 0 : control.width - width
        y: control.topPadding
        height: control.availableHeight
        active: horizontalBar.active
        policy: control.showsIndicators && (control.axes & Qt.Vertical) ? T.ScrollBar.AsNeeded
                                                                         : T.ScrollBar.AlwaysOff
    }

    T.ScrollBar.horizontal: KivScrollBar {
        id: horizontalBar
        parent: control
        x: control.leftPadding
        y: control.height - height
        width: control.availableWidth
        active: verticalBar.active
        policy: control.showsIndicators && (control.axes & Qt.Horizontal) ? T.ScrollBar.AsNeeded
                                                                           : T.ScrollBar.AlwaysOff
    }
}
