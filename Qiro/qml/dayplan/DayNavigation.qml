import QtQuick
import QiroDesign
import Qiro

// The way between days on a day page other than Today: the previous day,
// Today, the date button and the next day. Loaded with the first such page.
Item {
    id: bar

    required property DayPageModel dayModel

    implicitHeight: navigation.implicitHeight + DayPlanStyle.rowGap

    Row {
        id: navigation
        objectName: "dayNavigation"
        x: DayPlanStyle.inset
        width: parent.width - 2 * DayPlanStyle.inset
        spacing: DayPlanStyle.rowGap
        KivButton {
            objectName: "previousDay"
            glyph: "chevron.left"
            glyphSize: DayPlanStyle.navGlyph
            Accessible.name: "Previous day"
            onClicked: bar.dayModel.shift(-1)
        }
        KivButton {
            objectName: "goToToday"
            text: "Today"
            font.pixelSize: DayPlanStyle.lineFont
            onClicked: bar.dayModel.goToToday()
        }
        Item {
            width: Math.max(0, navigation.width - x - dateButton.width - next.width - 2 * navigation.spacing)
            height: 1
        }
        KivDateButton {
            id: dateButton
            objectName: "goToDate"
            title: "Go to date"
            font.pixelSize: DayPlanStyle.lineFont
            selection: bar.dayModel.day
            onSelectionChanged: bar.dayModel.pickDay(selection)
        }
        KivButton {
            id: next
            objectName: "nextDay"
            glyph: "chevron.right"
            glyphSize: DayPlanStyle.navGlyph
            Accessible.name: "Next day"
            onClicked: bar.dayModel.shift(1)
        }
    }
}
