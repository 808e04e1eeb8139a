import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls
import QiroDesign
import Qiro

// Hides and shows the To place list ("sidebar.right"); tinted while the list
// shows. The day page moves the list with the same 0.24 s curve.
T.AbstractButton {
    id: toggle

    objectName: "planToggle"
    implicitWidth: DayPlanStyle.toggleSize
    implicitHeight: DayPlanStyle.toggleSize
    focusPolicy: Qt.TabFocus
    readonly property string label: AppModel.page.planHidden ? "Show To place" : "Hide To place"
    Accessible.name: label
    Accessible.role: Accessible.Button
    onClicked: AppModel.page.togglePlanHidden()

    ToolTip.text: toggle.label
    ToolTip.visible: toggle.hovered
    ToolTip.delay: 600

    background: Rectangle {
        radius: DayPlanStyle.toggleRadius
        color: AppModel.page.planHidden ? "transparent" : Tokens.surface
        border.width: toggle.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.focusRing
    }

    contentItem: Item {
        Glyph {
            anchors.centerIn: parent
            name: "sidebar.right"
            size: DayPlanStyle.toggleGlyph
            color: Tokens.secondaryInk
        }
    }
}
