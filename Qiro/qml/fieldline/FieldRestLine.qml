import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// The chips line: a task's fields (or a typed line's) as a wrapping row of
// chips: the project, the date (accent, or the p1 colour when overdue), the
// priority in its colour, labels, the reminder and the duration, and a
// faint hint. While `opens`, each chip is a button that asks to edit its
// field (`open(kind)`, "" for the whole line).
Flow {
    id: line

    property FieldRestModel values
    property bool showsProject: false
    property string hint
    property bool opens: false
    readonly property real scale: Tokens.textScale
    readonly property real fontSize: FieldLineStyle.chipFontSize * scale

    signal open(string kind)

    spacing: FieldLineStyle.chipSpacing
    height: Math.max(implicitHeight, FieldLineStyle.chipMinHeight * scale)

    component Chip: Item {
        id: chip
        property string kind
        property string label
        property string value
        property color ink: Tokens.secondaryInk
        property Item leading: null
        default property alias extra: row.data
        objectName: "chip." + (kind === "" ? "hint" : kind)
        implicitWidth: row.implicitWidth
        implicitHeight: FieldLineStyle.chipMinHeight * line.scale
        Accessible.role: line.opens ? Accessible.Button : Accessible.StaticText
        Accessible.name: label
        Accessible.description: value
        Accessible.onPressAction: if (line.opens) line.open(kind)
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: FieldLineStyle.chipGlyphSpacing
        }
        MouseArea {
            anchors.fill: parent
            enabled: line.opens
            cursorShape: line.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: line.open(chip.kind)
        }
    }

    component ChipText: Text {
        textFormat: Text.PlainText
        font.pixelSize: line.fontSize
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }

    Chip {
        visible: line.showsProject && line.values && line.values.hasProject
        kind: "project"
        label: "Project"
        Accessible.role: Accessible.StaticText
        Rectangle {
            width: FieldLineStyle.chipDot; height: width; radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: line.values && line.values.projectColor !== "" ? Tokens.forProject(line.values.projectColor)
                                                                  : Tokens.faintInk
        }
        Item { width: FieldLineStyle.chipInnerSpacing - FieldLineStyle.chipGlyphSpacing; height: 1 }
        ChipText {
            color: Tokens.secondaryInk
            text: line.values ? line.values.projectName + (line.values.sectionName !== "" ? " › " + line.values.sectionName : "") : ""
        }
    }
    Chip {
        visible: line.opens && line.values && line.values.showsNothing
        kind: ""
        objectName: "chip.empty"
        label: "Edit the fields"
        ChipText { color: Tokens.faintInk; text: "Date, priority, labels…" }
    }
    Chip {
        visible: line.values && line.values.hasDate
        kind: "date"
        label: "Date"
        value: dateText.text
        ChipText {
            id: dateText
            objectName: "chipText.date"
            text: line.values ? line.values.dateText : ""
            color: line.values && line.values.overdue ? Tokens.forPriority(1, Tokens.dark) : Tokens.accent
        }
    }
    Chip {
        visible: line.values && line.values.priority < 4
        kind: "priority"
        label: "Priority"
        ChipText {
            objectName: "chipText.priority"
            text: line.values ? "Priority " + line.values.priority : ""
            color: line.values ? Tokens.forPriority(line.values.priority, Tokens.dark) : Tokens.ink
        }
    }
    Repeater {
        model: line.values ? line.values.labels : []
        delegate: Chip {
            required property string modelData
            kind: "label"
            label: "Label"
            value: modelData
            ChipText { text: modelData; color: Tokens.secondaryInk }
        }
    }
    Chip {
        visible: line.values && line.values.reminder !== ""
        kind: "reminder"
        label: "Reminder"
        Glyph {
            name: "bell"
            size: FieldLineStyle.chipGlyph * line.scale
            color: Tokens.secondaryInk
            anchors.verticalCenter: parent.verticalCenter
        }
        ChipText {
            objectName: "chipText.reminder"
            text: line.values ? line.values.reminder : ""
            color: Tokens.secondaryInk
        }
    }
    Chip {
        visible: line.values && line.values.durationText !== ""
        kind: "duration"
        label: "Duration"
        ChipText { text: line.values ? line.values.durationText : ""; color: Tokens.secondaryInk }
    }
    Chip {
        id: hintChip
        visible: line.hint !== ""
        kind: ""
        label: "Edit the fields"
        ToolTip.visible: hintHover.hovered
        ToolTip.text: "Edit the fields · Ctrl+."
        ToolTip.delay: 600
        HoverHandler { id: hintHover }
        ChipText { text: line.hint; color: Tokens.faintInk }
    }
}
