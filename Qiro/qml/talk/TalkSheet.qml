import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The conversation above the command bar's input: the header ("Talk" and the
// close chevron) and the transcript, oldest at the top, built lazily from the
// newest up (laid out bottom to top over the rows newest first, so opening a
// long transcript makes only what shows at its end); "Reading…" while a turn
// runs, the hint while the transcript is empty. The list stays on
// the newest message unless the owner scrolled up (the follower keeps the
// rule); the selected task's message is centred; the chip preview card lies
// over the bottom-leading corner. The sheet reports its height to the model,
// and none when it goes.
Item {
    id: sheet

    property real bottomInset: 0
    readonly property alias list: list
    readonly property alias transcript: transcriptModel
    readonly property alias follower: follower

    objectName: "talkSheet"
    clip: true

    TalkTranscriptModel {
        id: transcriptModel
        talk: AppModel.talkState
        talkSession: AppModel.talkSession
        rows: AppModel.rowInputs
        store: AppModel.store
        newestFirst: true
    }
    TalkSheetFollower { id: follower }

    onHeightChanged: AppModel.sidePane.setSheetHeight(height)
    Component.onCompleted: {
        AppModel.sidePane.setSheetHeight(height)
        KivLater.call(sheet, list.toBottom)
    }
    // The sheet also goes while the bar stays open (the slash pane takes its
    // place): pages then have nothing to keep clear.
    Component.onDestruction: AppModel.sidePane.setSheetHeight(0)

    Item {
        id: header
        width: parent.width
        height: title.implicitHeight + TalkStyle.sheetHeaderTop + TalkStyle.sheetHeaderBottom

        Text {
            id: title
            x: TalkStyle.sheetPaddingX
            y: TalkStyle.sheetHeaderTop
            text: "Talk"
            textFormat: Text.PlainText
            font.pixelSize: TalkStyle.sheetTitleFontSize
            font.bold: true
            color: Tokens.ink
        }
        T.AbstractButton {
            id: close
            objectName: "talkClose"
            anchors.right: parent.right
            anchors.rightMargin: TalkStyle.sheetPaddingX
            anchors.verticalCenter: title.verticalCenter
            width: TalkStyle.sheetCloseFrame
            height: TalkStyle.sheetCloseFrame
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Close Talk"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Close Talk · Esc"
            hoverEnabled: true
            onClicked: AppModel.capturePalette.closePalette()
            contentItem: Glyph {
                name: "chevron.down"
                size: TalkStyle.sheetCloseFontSize
                color: Tokens.secondaryInk
                opacity: close.down ? 0.6 : 1
            }
            background: Rectangle {
                radius: Tokens.radiusRow
                color: "transparent"
                border.width: Tokens.hairlineWidth
                border.color: close.visualFocus ? Tokens.accent : "transparent"
            }
        }
    }

    ListView {
        id: list
        objectName: "talkList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        model: transcriptModel
        verticalLayoutDirection: ListView.BottomToTop
        clip: true
        spacing: TalkStyle.sheetListSpacing
        boundsBehavior: Flickable.StopAtBounds
        // Blocks leaving the view wait to be reused for those coming in
        // (cheaper than making them); none are made ahead, which would be
        // made whole within a frame that already fills one.
        cacheBuffer: 0
        reuseItems: true

        property real lastY: 0
        property int lastCount: 0
        // Read afresh in the handlers: a binding may not have followed yet.
        function visibleBottom() { return contentY + height }
        function contentEnd() { return originY + contentHeight }

        // Scrolls so that `item` (inside a block) sits in the middle, within the content.
        function centre(item) {
            const at = item.mapToItem(list.contentItem, 0, 0)
            const top = originY
            const bottom = Math.max(top, originY + contentHeight - height)
            contentY = Math.min(Math.max(at.y + item.height / 2 - height / 2, top), bottom)
        }

        function toBottom() {
            // Row 0, the newest message, is the list's beginning.
            positionViewAtBeginning()
            lastY = contentY
        }

        delegate: TalkMessageView {
            x: TalkStyle.sheetPaddingX
            width: ListView.view.width - 2 * TalkStyle.sheetPaddingX
            transcript: transcriptModel
        }
        // Laid bottom to top, the header sits under the newest message.
        header: Column {
            x: TalkStyle.sheetPaddingX
            width: list.width - 2 * TalkStyle.sheetPaddingX
            topPadding: list.count > 0 && (reading.visible || hint.visible) ? TalkStyle.sheetListSpacing : 0
            Text {
                id: reading
                objectName: "talkReading"
                // Also while a reply waits for its change to be written.
                visible: AppModel.talkState.reading || AppModel.talkState.replyWaiting
                text: "Reading…"
                textFormat: Text.PlainText
                font.pixelSize: TalkStyle.barFontSize * Tokens.textScale
                color: Tokens.secondaryInk
            }
            Text {
                id: hint
                objectName: "talkEmptyHint"
                width: parent.width
                visible: list.count === 0 && !reading.visible
                text: "Ask Kiv about your tasks, or type / for commands."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: TalkStyle.barFontSize * Tokens.textScale
                color: Tokens.secondaryInk
            }
            // The bottom anchor: what the bar lays over the sheet's foot stays clear.
            Item {
                objectName: "talkBottom"
                width: 1
                height: follower.bottomSpacer(sheet.bottomInset) + TalkStyle.sheetListBottom
            }
        }

        T.ScrollBar.vertical: KivScrollBar {}

        onContentYChanged: {
            if (follower.geometryChanged(lastY, contentY, visibleBottom(), contentEnd(), false))
                KivLater.call(sheet, list.toBottom)
            lastY = contentY
        }
        function resized() {
            // The list's content height is an estimate that changes while it
            // scrolls: an offset that moved meanwhile counts as a scroll first.
            if (Math.abs(contentY - lastY) > 0.5) {
                follower.geometryChanged(lastY, contentY, visibleBottom(), contentEnd(), false)
                lastY = contentY
            }
            if (follower.geometryChanged(contentY, contentY, visibleBottom(), contentEnd(), true))
                KivLater.call(sheet, list.toBottom)
        }
        onContentHeightChanged: resized()
        onHeightChanged: resized()
        onCountChanged: {
            const old = lastCount
            lastCount = count
            if (follower.messagesChanged(old, count, transcriptModel.ownerWordsSince(old)))
                KivLater.call(sheet, list.toBottom)
        }
        Component.onCompleted: lastCount = count
    }

    Connections {
        target: AppModel.talkState
        function onSelectedChanged() {
            const id = AppModel.talkState.selected
            if (id.length === 0)
                return
            const index = transcriptModel.rowShowingTask(id)
            if (index < 0)
                return
            // The message first (so its block is made), then the task's own
            // row or chip in it: a tall message may hold it far from its middle.
            list.positionViewAtIndex(index, ListView.Center)
            const block = list.itemAtIndex(index)
            if (block) {
                sheet.polishAll(block)
                list.forceLayout()
            }
            const target = block ? sheet.taskItemIn(block, id) : null
            if (target)
                list.centre(target)
        }
    }

    // A block just made lays its parts out in the next polish: do it now,
    // inside out, so the task's place in it is known.
    function polishAll(item) {
        for (let i = 0; i < item.children.length; ++i)
            sheet.polishAll(item.children[i])
        item.ensurePolished()
    }

    // The shown row of the task in a message block, else its shown chip.
    function taskItemIn(block, taskID) {
        return sheet.shownNamed(block, "talkRow-" + taskID) || sheet.shownNamed(block, "talk-chip-" + taskID)
    }
    function shownNamed(item, name) {
        if (!item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = sheet.shownNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TalkChipPreview {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: sheet.bottomInset
        transcript: transcriptModel
    }
}
