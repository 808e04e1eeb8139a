.pragma library
.import QtQuick as QQ

// Brings a list's row wholly into view. A list's bottom margin is the room
// kept for the floating command bar, which covers that much of the view's
// bottom edge: a row placed at the edge alone would sit under the bar.
function contain(list, index) {
    list.positionViewAtIndex(index, QQ.ListView.Contain)
    const item = list.itemAtIndex(index)
    if (!item)
        return
    const limit = list.contentY + list.height - list.bottomMargin
    const bottom = item.y + item.height
    if (bottom > limit)
        list.contentY = Math.min(list.contentY + bottom - limit, item.y)
}
