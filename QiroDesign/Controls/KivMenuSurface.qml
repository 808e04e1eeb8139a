import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The panel that lists a menu's items: 260 wide, as high as its items (the
// pop-over holding it gives it less, and it scrolls, only when the window has
// no room for that on either side of what opened it), items stretched to the
// full width 4 apart inside an 8-point margin. The arrow keys move the keyboard focus over the items with
// wrap-around (Up back; Down, Left and Right forward); Return or Enter
// presses the focused item; Escape closes the whole chain of open menus.
//
// Any KivButton inside closes the chain after its click (see KivButton);
// `dismiss` is the chain's closing, given by the menu that shows the surface.
FocusScope {
    id: surface

    // Marks the surface for the buttons inside it.
    readonly property bool kivMenuSurface: true
    // Closes the chain this surface belongs to (set by KivMenu or KivContextMenu).
    property var dismissAction: null
    default property alias items: column.data
    // The item with the keyboard focus, -1 for none.
    property int focusIndex: -1
    readonly property int itemCount: menuItems().length

    // The column the items are in: its own, or the one a menu handed over.
    property Item list: column

    implicitWidth: 260
    implicitHeight: list.implicitHeight + 16

    // Lays the items out now, so the height is right before the pop-over
    // opens (a Repeater's items change as the menu opens).
    function measure() {
        surface.list.forceLayout()
    }

    function dismiss() {
        if (surface.dismissAction)
            surface.dismissAction()
    }

    // The items: the controls among the column's children (a Repeater adds
    // one per element; separators and other plain items are not stepped to).
    function menuItems() {
        const found = []
        for (let i = 0; i < surface.list.children.length; ++i) {
            const child = surface.list.children[i]
            if (child.visible && child.focusPolicy !== undefined)
                found.push(child)
        }
        return found
    }

    function focusItem(index) {
        const list = menuItems()
        if (index < 0 || index >= list.length) {
            // Nothing to focus: keep the keys on the surface itself.
            surface.focusIndex = -1
            surface.forceActiveFocus()
            return
        }
        surface.focusIndex = index
        const item = list[index]
        item.forceActiveFocus(Qt.TabFocusReason)
        // Keep the focused item in view.
        const top = item.y + surface.list.y
        if (top < flick.contentY)
            flick.contentY = Math.max(top - 8, 0)
        else if (top + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(top + item.height + 8 - flick.height, flick.contentHeight - flick.height)
    }

    function focusFirst() {
        flick.contentY = 0
        focusItem(0)
        // More items than fit: show that the menu scrolls.
        scrollBar.flash()
    }

    function step(direction) {
        focusItem(KivKeys.stepIndex(surface.focusIndex, direction, surface.itemCount))
    }

    // A menu's holder (KivMenuHolder) becomes the column of items; any other item's children
    // move to the end of the items.
    function adopt(holder) {
        if (holder.kivMenuSurface === true) {
            holder.parent = flick.contentItem
            holder.x = 8
            holder.y = 8
            holder.width = Qt.binding(() => flick.width - 16)
            holder.visible = true
            holder.childrenChanged.connect(surface.stretchItems)
            surface.list = holder
            surface.stretchItems()
        } else {
            const moved = []
            for (let i = 0; i < holder.children.length; ++i)
                moved.push(holder.children[i])
            for (const item of moved)
                item.parent = surface.list
        }
        // Measured now: a menu opening with them takes its height at once.
        surface.list.forceLayout()
    }

    function stretchItems() {
        // Also called while the menu is being torn down.
        if (!surface)
            return
        const list = surface.list
        for (let i = 0; i < list.children.length; ++i) {
            const child = list.children[i]
            if (child.focusPolicy !== undefined)
                child.width = Qt.binding(() => list.width)
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: surface.list.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        T.ScrollBar.vertical: KivScrollBar {
            id: scrollBar
            // Clear of the pop-over's rounded corners.
            topPadding: 8
            bottomPadding: 8
        }

        Column {
            id: column
            x: 8
            y: 8
            width: flick.width - 16
            spacing: 4
            onChildrenChanged: surface.stretchItems()
        }
    }

    Keys.onUpPressed: step(KivKeys.Up)
    Keys.onDownPressed: step(KivKeys.Down)
    Keys.onLeftPressed: step(KivKeys.Left)
    Keys.onRightPressed: step(KivKeys.Right)
    Keys.onEscapePressed: dismiss()
    Keys.onReturnPressed: pressFocused()
    Keys.onEnterPressed: pressFocused()

    function pressFocused() {
        const list = menuItems()
        if (surface.focusIndex >= 0 && surface.focusIndex < list.length && list[surface.focusIndex].enabled)
            list[surface.focusIndex].clicked()
    }
}
