import QtQuick
import QtQuick.Window
import QiroDesign

// The gallery window: a page picker and one page of the kit at a time.
Window {
    id: gallery

    readonly property var pages: ["controls", "menus", "date", "dialogs", "marks", "contrast", "glyphs"]
    property string page: "controls"

    width: 1400
    height: 1000
    visible: true
    title: "Qiro design kit"
    color: Tokens.deepBackground

    KivSegmented {
        id: picker
        x: 24
        y: 16
        width: 560
        title: "Page"
        selection: gallery.page
        choices: gallery.pages.map(p => ({value: p, title: p.charAt(0).toUpperCase() + p.slice(1)}))
        onChosen: (value) => gallery.page = value
    }

    Text {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: picker.verticalCenter
        text: Tokens.dark ? "Dark appearance" : "Light appearance"
        color: Tokens.secondaryInk
        font.pixelSize: 12
    }

    Rectangle {
        y: 66
        width: parent.width
        height: 1
        color: Tokens.hairline
    }

    Loader {
        id: loader
        y: 67
        width: parent.width
        height: parent.height - 67
        source: gallery.page.charAt(0).toUpperCase() + gallery.page.slice(1) + "Page.qml"
    }
}
