import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QiroDesign
import Qiro

// Asks the owner to connect Kiv after a task was handed off without a
// connection. The route is the model's: the owner's hand-off server (address
// and one-time code) or a model key. The panel never closes itself: the
// overlay hides it once the model has handed the waiting task off.
FocusScope {
    id: panel

    objectName: "connectionPanel"

    // The route's secret: the model key, or the one-time code on the server route.
    property string key: ""
    // Run after the panel's own close; none from the overlay.
    property var close: null
    // Chosen again on every change of the route.
    readonly property bool serverRoute: AppModel.handoffs.sendsHandoffsToServer
    readonly property bool saving: AppModel.handoffs.connectionSaving

    width: HandoffStyle.panelWidth
    implicitHeight: column.implicitHeight + 2 * HandoffStyle.panelInset

    function submitConnection() {
        if (panel.serverRoute)
            AppModel.handoffs.enrollWithServer(panel.key)
        else
            AppModel.handoffs.connectRouterKey(panel.key)
    }
    function closePanel() {
        AppModel.handoffs.cancelPendingConnection()
        if (panel.close)
            panel.close()
    }
    function restoreKey() {
        panel.key = AppModel.handoffs.connectionKeyDraft()
    }

    Component.onCompleted: {
        restoreKey()
        keyField.forceActiveFocus()
    }
    Keys.onEscapePressed: closePanel()

    ContinuousRect {
        objectName: "connectionPanelCard"
        anchors.fill: parent
        radius: HandoffStyle.panelRadius
        color: Tokens.surface
        // Clicks on the card stay on the card (the scrim below ends the wait).
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: panel.forceActiveFocus()
        }
    }

    ColumnLayout {
        id: column
        x: HandoffStyle.panelInset
        y: HandoffStyle.panelInset
        width: panel.width - 2 * HandoffStyle.panelInset
        spacing: HandoffStyle.panelSpacing

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: "Connect Kiv"
                textFormat: Text.PlainText
                color: Tokens.ink
                font.pixelSize: HandoffStyle.panelTitleSize * Tokens.textScale
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            KivButton {
                objectName: "connectionClose"
                kind: KivButton.Bare
                glyph: "xmark"
                glyphSize: HandoffStyle.closeGlyphSize
                glyphColor: Tokens.secondaryInk
                Accessible.name: "Close"
                onClicked: panel.closePanel()
            }
        }

        Text {
            Layout.fillWidth: true
            text: "Connect when you want help. Your task stays with you until then."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
        }

        // The server route.
        KivTextField {
            objectName: "connectionServerField"
            Layout.fillWidth: true
            visible: panel.serverRoute
            placeholderText: "Kiv server URL"
            text: AppModel.handoffs.connectionServerDraft
            onTextEdited: AppModel.handoffs.connectionServerDraft = text
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
        }

        // The key route's sign-in, not offered: pressing it says why, in the
        // words of the settings' ChatGPT card.
        KivButton {
            objectName: "connectionChatGPT"
            visible: !panel.serverRoute
            text: "Sign in with ChatGPT"
            onClicked: AppModel.handoffs.setChatGPTComingSoon(true)
        }
        Text {
            objectName: "connectionComingSoon"
            visible: !panel.serverRoute && AppModel.handoffs.chatGPTComingSoon
            Layout.fillWidth: true
            text: AppModel.routerSettings.chatGPTLine
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
        }

        // One secret field for both routes, so a route swap keeps the text.
        KivTextField {
            id: keyField
            objectName: "connectionKeyField"
            Layout.fillWidth: true
            placeholderText: panel.serverRoute ? "One-time enrollment code" : "OpenRouter key"
            Accessible.name: panel.serverRoute ? "One-time enrollment code" : "OpenRouter key"
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !panel.saving
            text: panel.key
            onTextEdited: {
                panel.key = text
                if (!panel.serverRoute)
                    AppModel.handoffs.setConnectionKeyDraft(text)
            }
            onAccepted: panel.submitConnection()
        }

        Text {
            objectName: "connectionPrivacyNote"
            Layout.fillWidth: true
            visible: panel.serverRoute
            text: "A handed-off task\u2019s title, notes, comments, date, priority and project name go to the server and model provider with your About me and the project\u2019s brief, kept for 30 days after a run ends. When you talk to Kiv or edit a brief through the server, your words, the recent conversation, your project and label names and the task details Kiv looks up go too. Neither is kept."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
        }

        RowLayout {
            Layout.fillWidth: true
            Text {
                visible: !panel.serverRoute
                text: "Temporary key connection"
                textFormat: Text.PlainText
                color: Tokens.faintInk
                font.pixelSize: HandoffStyle.captionSize * Tokens.textScale
            }
            Item {
                Layout.fillWidth: true
            }
            KivButton {
                objectName: "connectionConnect"
                text: panel.saving ? "Connecting\u2026" : "Connect"
                // The key is trimmed for the button; the code is not.
                enabled: !panel.saving && (panel.serverRoute ? panel.key.length > 0
                                                             : panel.key.trim().length > 0)
                onClicked: panel.submitConnection()
            }
        }

        Text {
            objectName: "connectionError"
            Layout.fillWidth: true
            visible: AppModel.handoffs.connectionError !== ""
            text: AppModel.handoffs.connectionError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
        }
    }
}
