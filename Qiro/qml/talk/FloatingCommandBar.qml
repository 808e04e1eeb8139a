import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The one place the owner types to Kiv, floating at the foot of the page
// area. Closed: a button reading "Talk to Kiv" with "Ctrl+K". Open: the input
// row (glyph, the field bound to the palette's words, the send button or the
// "Esc" hint) and above it the Talk sheet, the slash-command list or the
// failure line. The rules (heights, which part shows, what each key does)
// are the bar model's; this file lays them out.
//
// The sheet rolls up out of the input row: laid out at its full height and
// pinned to the bottom, it shows through a window that grows from nothing
// (0.24 s), opaque from half way; it rolls back down faster (0.18 s) when it
// goes, and the bar keeps its open form until it has. With reduce motion it
// only fades.
Item {
    id: bar

    property real availableHeight: 0
    readonly property alias barModel: barState
    readonly property real scale: Tokens.textScale
    readonly property bool open: barState.open
    // The sheet is wanted; it stays made while it rolls away.
    readonly property bool sheetWanted: bar.open && barState.showsSheet
    readonly property bool sheetPresent: sheetWanted || sheetRoll.leaving
    // The open form stays while a closing bar's sheet rolls down.
    readonly property bool showsOpenForm: bar.open || sheetRoll.leaving

    objectName: "floatingCommandBar"
    // The field is shown only once the bar is open: ask for the focus then.
    onOpenChanged: if (open && !AppModel.capturePalette.capturePanelPresented) KivLater.call(bar, field.askFocus)
    implicitHeight: showsOpenForm ? openForm.implicitHeight : closedForm.implicitHeight

    FloatingCommandBarModel {
        id: barState
        capture: AppModel.capturePalette
        talk: AppModel.talkState
        talkSession: AppModel.talkSession
        sidePane: AppModel.sidePane
        store: AppModel.store
        availableHeight: bar.availableHeight
    }

    KivShadow {
        anchors.fill: ground
        source: ground
        z: -1
        radius: TalkStyle.barShadowRadius
        samples: 2 * TalkStyle.barShadowRadius + 1
        verticalOffset: TalkStyle.barShadowOffset
        color: Tokens.alpha(Tokens.constant("black", true),
                            AppModel.capturePalette.palettePresented ? TalkStyle.barShadowOpacityOpen : TalkStyle.barShadowOpacity)
    }
    Rectangle {
        id: ground
        anchors.fill: parent
        radius: TalkStyle.barRadius
        color: Tokens.surfaceAlt
    }

    // Closed: one button over the whole bar.
    T.AbstractButton {
        id: closedForm
        objectName: "commandBarClosed"
        visible: !bar.showsOpenForm
        width: bar.width
        implicitHeight: Math.max(TalkStyle.barClosedHeight, closedRow.implicitHeight)
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: "Talk to Kiv. Control K"
        onClicked: barState.openBar()
        background: null
        contentItem: Item {
            Row {
                id: closedRow
                x: TalkStyle.barLeading
                width: parent.width - TalkStyle.barLeading - TalkStyle.barTrailing
                anchors.verticalCenter: parent.verticalCenter
                spacing: TalkStyle.barSpacing
                RobotGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    width: TalkStyle.barGlyph
                    height: TalkStyle.barGlyph
                    face: RobotGlyph.Awake
                    priority: 4
                    size: TalkStyle.barGlyph
                    ink: Tokens.secondaryInk
                    dotGround: Tokens.deepBackground
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: closedRow.width - 2 * closedRow.spacing - TalkStyle.barGlyph - keyHint.width
                    text: "Talk to Kiv"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: TalkStyle.barFontSize * bar.scale
                    color: Tokens.secondaryInk
                }
                Text {
                    id: keyHint
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Ctrl+K"
                    textFormat: Text.PlainText
                    font.pixelSize: TalkStyle.barHintFontSize * bar.scale
                    color: Tokens.secondaryInk
                }
            }
        }
    }

    // Open: the top area, its hairline and the input row.
    Column {
        id: openForm
        visible: bar.showsOpenForm
        width: bar.width

        Item {
            id: topArea
            width: parent.width
            visible: bar.sheetPresent || (bar.open && barState.showsTopArea)
            height: !visible ? 0
                    : bar.sheetPresent ? sheetRoll.height
                    : barState.startsWithSlash ? slashAlone.implicitHeight
                    : failureAlone.implicitHeight
            clip: true

            SheetRoll {
                id: sheetRoll
                objectName: "talkSheetRoll"
                width: parent.width
                anchors.bottom: parent.bottom
                // Rolling away: made still, shrinking to nothing.
                property bool leaving: false
                readonly property bool reduced: AppModel.windowState.reduceMotion
                progress: 0

                Loader {
                    id: sheetSlot
                    objectName: "talkSheetSlot"
                    active: bar.sheetPresent
                    // Loaded at the first opening, made at its full size
                    // before the roll's first layout.
                    Component.onCompleted: setSource("TalkSheet.qml", {
                        implicitWidth: Qt.binding(() => sheetRoll.width),
                        implicitHeight: Qt.binding(() => barState.sheetHeight),
                        bottomInset: Qt.binding(() => barState.sheetBottomInset)
                    })
                }

                function arrive() {
                    leaving = false
                    rollOut.stop()
                    fadeOut.stop()
                    if (reduced) {
                        progress = 1
                        fadeIn.start()
                    } else {
                        sheetSlot.opacity = 1
                        rollIn.start()
                    }
                }
                function leave() {
                    rollIn.stop()
                    fadeIn.stop()
                    if (progress === 0)
                        return
                    leaving = true
                    if (reduced)
                        fadeOut.start()
                    else
                        rollOut.start()
                }
                Component.onCompleted: if (bar.sheetWanted) arrive()
                Connections {
                    target: bar
                    function onSheetWantedChanged() {
                        if (bar.sheetWanted)
                            sheetRoll.arrive()
                        else
                            sheetRoll.leave()
                    }
                }

                NumberAnimation {
                    id: rollIn
                    target: sheetRoll
                    property: "progress"
                    to: 1
                    duration: DetailStyle.sheetInMs
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0, 0, 1, 1, 1]
                }
                NumberAnimation {
                    id: rollOut
                    target: sheetRoll
                    property: "progress"
                    to: 0
                    duration: DetailStyle.sheetOutMs
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.4, 0, 1, 1, 1, 1]
                    onFinished: sheetRoll.leaving = false
                }
                NumberAnimation {
                    id: fadeIn
                    target: sheetSlot
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: DetailStyle.sheetInMs
                }
                NumberAnimation {
                    id: fadeOut
                    target: sheetSlot
                    property: "opacity"
                    to: 0
                    duration: DetailStyle.sheetOutMs
                    onFinished: {
                        sheetRoll.progress = 0
                        sheetRoll.leaving = false
                    }
                }
            }
            // Laid over the sheet's foot: the slash list, else the failure line.
            Column {
                visible: bar.sheetWanted && (barState.startsWithSlash || barState.showsFailure)
                anchors.bottom: parent.bottom
                width: parent.width
                Rectangle { width: parent.width; height: Tokens.hairlineWidth; color: Tokens.hairline }
                Rectangle {
                    width: parent.width
                    height: overSheet.item ? overSheet.item.implicitHeight : 0
                    color: Tokens.surfaceAlt
                    Loader {
                        id: overSheet
                        width: parent.width
                        active: bar.sheetWanted && (barState.startsWithSlash || barState.showsFailure)
                        readonly property string part: barState.startsWithSlash ? bar.slashList : bar.failureLine
                        onPartChanged: bar.loadPart(overSheet, part)
                        Component.onCompleted: bar.loadPart(overSheet, part)
                    }
                }
            }
            Loader {
                id: slashAlone
                width: parent.width
                active: !bar.sheetPresent && barState.startsWithSlash
                Component.onCompleted: bar.loadPart(slashAlone, bar.slashList)
            }
            Loader {
                id: failureAlone
                width: parent.width
                active: !bar.sheetPresent && !barState.startsWithSlash && barState.showsFailure
                Component.onCompleted: bar.loadPart(failureAlone, bar.failureLine)
            }
        }

        Rectangle {
            width: parent.width
            height: Tokens.hairlineWidth
            visible: topArea.visible
            color: Tokens.hairline
        }

        Item {
            id: inputRow
            width: parent.width
            // A sheet rolling away keeps the row it rolls into.
            implicitHeight: Math.max(bar.sheetPresent ? TalkStyle.barOpenHeight : TalkStyle.barClosedHeight,
                                     field.height)
            height: implicitHeight
            onHeightChanged: barState.recordInputHeight(height)
            Component.onCompleted: barState.recordInputHeight(height)

            RobotGlyph {
                id: glyph
                x: TalkStyle.barLeading
                anchors.verticalCenter: parent.verticalCenter
                width: TalkStyle.barGlyph
                height: TalkStyle.barGlyph
                face: RobotGlyph.Awake
                priority: 4
                size: TalkStyle.barGlyph
                ink: Tokens.accent
                dotGround: Tokens.deepBackground
                Accessible.ignored: true
            }
            HighlightingField {
                id: field
                objectName: "commandBarField"
                anchors.left: glyph.right
                anchors.leftMargin: TalkStyle.barSpacing
                anchors.right: trailing.left
                anchors.rightMargin: TalkStyle.barSpacing
                anchors.verticalCenter: parent.verticalCenter
                height: TalkStyle.barFieldHeight * bar.scale
                text: barState.text
                tokens: []
                pills: false
                placeholder: "Talk to Kiv"
                accessibleName: "Talk to Kiv input"
                fontSize: TalkStyle.barFontSize * bar.scale
                focusEnabled: !AppModel.capturePalette.capturePanelPresented && bar.open
                focusRequest: AppModel.capturePalette.palette && bar.open ? AppModel.capturePalette.palette.focusRequest : 0
                selectsOnFocus: barState.holdsRefusedWords
                handlesMove: true
                onTextEdited: (text) => barState.setTypedText(text)
                onSubmitted: barState.submit()
                onCancelled: barState.cancel()
                onMoved: (step) => barState.move(step)
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: TalkStyle.barTrailing
                anchors.verticalCenter: parent.verticalCenter
                // One width for both, so the field keeps its width when the
                // first letter turns the hint into the send button.
                width: Math.max(send.implicitWidth, escHint.implicitWidth)
                height: Math.max(send.implicitHeight, escHint.implicitHeight)

                T.AbstractButton {
                    id: send
                    objectName: "talkSend"
                    visible: barState.showsSend
                    enabled: barState.sendEnabled
                    anchors.centerIn: parent
                    implicitWidth: TalkStyle.barGlyph
                    implicitHeight: TalkStyle.barGlyph
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: "Send to Kiv"
                    onClicked: AppModel.talkSession.sendTalk()
                    contentItem: Glyph {
                        name: "return"
                        size: TalkStyle.barSendGlyph * bar.scale
                        color: Tokens.accent
                        opacity: !send.enabled ? Tokens.disabledOpacity : send.down ? 0.6 : 1
                    }
                    background: Rectangle {
                        radius: Tokens.radiusRow
                        color: "transparent"
                        border.width: Tokens.hairlineWidth
                        border.color: send.visualFocus ? Tokens.accent : "transparent"
                    }
                }
                Text {
                    id: escHint
                    visible: !barState.showsSend
                    anchors.centerIn: parent
                    text: "Esc"
                    textFormat: Text.PlainText
                    font.pixelSize: TalkStyle.barHintFontSize * bar.scale
                    color: Tokens.secondaryInk
                    Accessible.ignored: true
                }
            }
        }
    }

    // The bar's border, over everything inside it.
    Rectangle {
        anchors.fill: parent
        radius: TalkStyle.barRadius
        color: "transparent"
        border.width: Tokens.hairlineWidth
        // Accent also while the closed bar has the keyboard from Tab.
        border.color: AppModel.capturePalette.palettePresented || closedForm.visualFocus ? Tokens.accent : Tokens.hairline
    }

    // The slash list and the failure line are loaded when one first shows,
    // as the sheet is: most bars show neither.
    readonly property string slashList: "SlashCommandList.qml"
    readonly property string failureLine: "FailureLine.qml"
    function loadPart(slot, part) {
        slot.setSource(part, {barModel: barState})
    }
}
