import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A row of segments on a tinted track; the segment whose value equals
// `selection` is highlighted. `choices` are {value, title}. A click or the
// arrow keys (Left as Up, Right as Down, wrapping round) write `selection`
// and emit `chosen`. `title` names the control for assistive technology and
// its identifier ("kiv.segmented." + title); it is not drawn.
FocusScope {
    id: control

    property string title
    property var selection
    property var choices: []

    signal chosen(var value)

    readonly property int selectedIndex: {
        for (let i = 0; i < control.choices.length; ++i) {
            if (control.choices[i].value === control.selection)
                return i
        }
        return -1
    }

    function choose(index) {
        if (index < 0 || index >= control.choices.length)
            return
        control.selection = control.choices[index].value
        control.chosen(control.selection)
    }

    function step(direction) {
        if (control.choices.length === 0)
            return
        choose(KivKeys.stepIndex(control.selectedIndex, direction, control.choices.length))
    }

    objectName: "kiv.segmented." + title
    activeFocusOnTab: true
    implicitWidth: widest * Math.max(choices.length, 1) + row.spacing * Math.max(choices.length - 1, 0) + 6
    implicitHeight: 28 + 6
    opacity: enabled ? 1 : Tokens.disabledOpacity

    // The natural width of the widest segment; segments share the width equally.
    property real widest: 0

    Accessible.role: Accessible.PageTabList
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: Tokens.radiusRow
        color: Tokens.deepBackground
        border.width: control.activeFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }

    Row {
        id: row
        x: 3
        y: 3
        width: control.width - 6
        height: control.height - 6
        spacing: 2

        Repeater {
            id: segments
            model: control.choices

            delegate: T.AbstractButton {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: index === control.selectedIndex

                implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                        implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                         implicitContentHeight + topPadding + bottomPadding)
                width: (row.width - row.spacing * (segments.count - 1)) / Math.max(segments.count, 1)
                height: row.height
                focusPolicy: Qt.NoFocus
                padding: 0
                leftPadding: 8
                rightPadding: 8
                text: modelData.title

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title
                Accessible.selected: selected
                Accessible.description: selected ? "Selected" : ""

                Component.onCompleted: control.widest = Math.max(control.widest, label.implicitWidth + 16)

                onClicked: control.choose(index)

                contentItem: Text {
                    id: label
                    text: segment.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12 * Tokens.textScale
                    color: segment.selected ? Tokens.ink : Tokens.secondaryInk
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    radius: Tokens.radiusRow
                    color: segment.selected ? Tokens.alpha(Tokens.accent, 0.14) : "transparent"
                }
            }
        }
    }

    Keys.onLeftPressed: step(KivKeys.Up)
    Keys.onUpPressed: step(KivKeys.Up)
    Keys.onRightPressed: step(KivKeys.Down)
    Keys.onDownPressed: step(KivKeys.Down)
}
