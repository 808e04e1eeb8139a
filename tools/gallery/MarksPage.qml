import QtQuick
import QiroDesign

// The marks: completion boxes in every hand-off look, priority and state;
// the robot glyph's faces, wake poses and options; the resting box; the
// cairn; the provider logos. `contrast` turns increased contrast and reduced
// transparency on while the page shows.
Item {
    id: page

    property bool contrast: false
    readonly property var looks: ["Plain", "Queued", "Working", "Waiting", "NeedsYou", "Stuck"]
    readonly property var faces: ["Rest", "Press", "Rise", "Open", "Awake", "Working", "Blink", "Happy", "Look", "Done", "Checked", "Waiting"]

    Component.onCompleted: {
        Tokens.increasedContrast = page.contrast
        Tokens.reduceTransparency = page.contrast
    }
    Component.onDestruction: {
        Tokens.increasedContrast = undefined
        Tokens.reduceTransparency = false
    }

    component Caption: Text {
        color: Tokens.faintInk
        font.pixelSize: 11
    }

    Column {
        x: 24
        y: 16
        spacing: 12

        Text { text: page.contrast ? "Marks, increased contrast and reduced transparency" : "Marks"; color: Tokens.ink; font.pixelSize: 15; font.weight: Font.DemiBold }

        Row {
            spacing: 36

            // Completion boxes: a row per look; p1-p4 open, p1-p4 done, hovered, focused, 14 and 30.
            Grid {
                columns: 13
                columnSpacing: 10
                rowSpacing: 10
                verticalItemAlignment: Grid.AlignVCenter

                Caption { text: "Box"; width: 64 }
                Repeater { model: ["p1", "p2", "p3", "p4", "p1 ✓", "p2 ✓", "p3 ✓", "p4 ✓", "hover", "focus", "14", "30"]
                    Caption { required property string modelData; text: modelData; width: 30 } }

                Repeater {
                    model: page.looks.length * 13
                    delegate: Loader {
                        required property int index
                        readonly property int row: Math.floor(index / 13)
                        readonly property int column: index % 13
                        sourceComponent: column === 0 ? lookName : box
                        Component { id: lookName; Caption { text: page.looks[row]; width: 64 } }
                        Component {
                            id: box
                            Item {
                                width: 32
                                height: 36
                                CompletionRingMark {
                                    anchors.centerIn: parent
                                    appearance: row
                                    priority: column <= 8 ? ((column - 1) % 4) + 1 : 1
                                    done: column >= 5 && column <= 8
                                    hovering: column === 9
                                    focused: column === 10
                                    size: column === 11 ? 14 : column === 12 ? 30 : 17
                                }
                            }
                        }
                    }
                }
            }

            Column {
                spacing: 10
                Caption { text: "Resting box: open and checked, p1-p4" }
                Row { spacing: 8
                    Repeater { model: 8
                        RestingBoxGlyph { required property int index; priority: index % 4 + 1; checked: index >= 4 } } }
                Caption { text: "Cairn 16, 32, 64, 128" }
                Row { spacing: 14
                    Repeater { model: [16, 32, 64, 128]
                        CairnMark { required property int modelData; width: modelData; height: modelData } } }
                Caption { text: "Provider logos" }
                Row { spacing: 14
                    ProviderLogo { provider: ProviderLogo.OpenRouter }
                    ProviderLogo { provider: ProviderLogo.ChatGPT } }
            }
        }

        // Robot faces by priority.
        Grid {
            columns: page.faces.length + 1
            columnSpacing: 14
            rowSpacing: 8
            verticalItemAlignment: Grid.AlignVCenter

            Caption { text: "Robot"; width: 40 }
            Repeater { model: page.faces; Caption { required property string modelData; text: modelData; width: 36 } }

            Repeater {
                model: 5 * (page.faces.length + 1)
                delegate: Loader {
                    required property int index
                    readonly property int row: Math.floor(index / (page.faces.length + 1))
                    readonly property int column: index % (page.faces.length + 1)
                    sourceComponent: column === 0 ? rowName : glyph
                    Component { id: rowName; Caption { text: row < 4 ? "p" + (row + 1) : "card p1"; width: 40 } }
                    Component {
                        id: glyph
                        Item {
                            width: 36
                            height: 30
                            RobotGlyph {
                                anchors.centerIn: parent
                                face: column - 1
                                priority: row < 4 ? row + 1 : 1
                                boardCard: row === 4
                            }
                        }
                    }
                }
            }
        }

        Row {
            spacing: 14

            Caption { text: "Waking"; width: 52; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: [0, 0.25, 0.35, 0.5, 0.6, 0.7, 0.85, 1.0, 1.15, 1.5]
                Column {
                    required property real modelData
                    spacing: 2
                    RobotGlyph { size: 17; priority: 2; face: RobotGlyph.Rest; wake: RobotWake.at(modelData, false, false) }
                    Caption { text: modelData.toFixed(2) }
                }
            }
            Caption { text: "Asleep"; width: 44; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: [0.3, 0.7, 0.8]
                Column {
                    required property real modelData
                    spacing: 2
                    RobotGlyph { size: 17; priority: 2; wake: RobotWake.at(modelData, true, false) }
                    Caption { text: modelData.toFixed(2) }
                }
            }
            Caption { text: "Reduced"; width: 50; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: [0.4, 0.7, 0.8]
                Column {
                    required property real modelData
                    spacing: 2
                    RobotGlyph { size: 17; priority: 2; wake: RobotWake.at(modelData, false, true) }
                    Caption { text: modelData.toFixed(2) }
                }
            }
        }

        Row {
            spacing: 20
            Caption { text: "Sizes 12, 17, 24, 34"; anchors.verticalCenter: parent.verticalCenter }
            Repeater { model: [12, 17, 24, 34]
                Item { required property int modelData; width: Math.max(24, modelData + 12); height: modelData + 16
                    RobotGlyph { anchors.centerIn: parent; size: modelData; face: RobotGlyph.Awake; priority: 3 } } }
            Caption { text: "Attention, ink, ink at 34"; anchors.verticalCenter: parent.verticalCenter }
            RobotGlyph { face: RobotGlyph.Working; priority: 1; attention: true; anchors.verticalCenter: parent.verticalCenter }
            RobotGlyph { face: RobotGlyph.Happy; ink: Tokens.forProject("sage"); anchors.verticalCenter: parent.verticalCenter }
            Item { width: 46; height: 50
                RobotGlyph { anchors.centerIn: parent; size: 34; face: RobotGlyph.Open; ink: Tokens.forProject("rose") } }
        }
    }
}
