import QtQuick
import QiroDesign

// The date control with and without typed dates and time, with a minimum,
// after a refused phrase, and the date button with its pop-over open.
Item {
    id: page

    readonly property date now: new Date(2026, 2, 9, 10, 0)

    Component.onCompleted: Qt.callLater(function() {
        dateButton.openPicker()
        dateButton.picker.now = page.now
        refused.editor.applyPhrase("")
        refused.error = true
    })

    Row {
        x: 24
        y: 20
        spacing: 40

        GalleryCell {
            caption: "Typed dates, time"
            KivDateControl {
                title: "Due"
                naturalText: true
                includesTime: true
                now: page.now
                selection: new Date(2026, 2, 12, 14, 30)
            }
        }

        GalleryCell {
            caption: "Grid only, minimum 11 March"
            KivDateControl {
                title: "Start"
                now: page.now
                minimum: new Date(2026, 2, 11, 18, 0)
                selection: new Date(2026, 2, 20, 9, 0)
            }
        }

        GalleryCell {
            caption: "After a refused phrase"
            KivDateControl {
                id: refused
                title: "Due"
                naturalText: true
                now: page.now
                selection: new Date(2026, 2, 9, 9, 0)
            }
        }

        GalleryCell {
            caption: "Date button"
            KivDateButton {
                id: dateButton
                title: "Go to date"
                selection: new Date(2026, 2, 31, 8, 15)
                includesTime: true
            }
        }
    }
}
