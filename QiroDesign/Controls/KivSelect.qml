import QtQuick
import QiroDesign

// A single choice from a pop-up list: the button shows the chosen title (or
// `title` when the selection matches no choice) with a chevron, and its menu
// lists `choices` ({value, title}) with a checkmark on the chosen one.
// Choosing writes `selection` and emits `chosen`, also for the chosen one.
KivMenu {
    id: select

    property string title
    property var selection
    property var choices: []

    signal chosen(var value)

    // The first choice whose value equals the selection, or null.
    readonly property var current: {
        for (let i = 0; i < select.choices.length; ++i) {
            if (select.choices[i].value === select.selection)
                return select.choices[i]
        }
        return null
    }

    text: current ? current.title : title
    trailingGlyph: "chevron.down"
    trailingGlyphSize: 11
    Accessible.name: title

    Repeater {
        model: select.choices

        delegate: KivMenuButton {
            required property var modelData
            readonly property bool chosen: modelData.value === select.selection

            objectName: "kiv.select.choice." + modelData.title
            text: modelData.title
            trailingGlyph: chosen ? "checkmark" : ""
            trailingGlyphColor: Tokens.accent
            Accessible.selected: chosen
            onTriggered: {
                select.selection = modelData.value
                select.chosen(modelData.value)
            }
        }
    }
}
