import QtQuick
import QiroDesign
import Qiro

// The assistant's model connection cards, for the settings and the assistant
// sheet: OpenRouter (sign in through the browser, sign out, check the key) and
// ChatGPT (no sign-in yet; its button opens the page where access is asked
// for). Draws only: every line, title and rule comes from
// AppModel.routerSettings; every action is one of its invokables.
//
// While shown it watches the connection, so the card can say when this
// computer is offline. Up and Down move between the cards; Return or Space
// presses the selected card's button.
FocusScope {
    id: cards

    objectName: "connectionCards"

    readonly property var settings: AppModel.routerSettings
    readonly property var connection: AppModel.routerConnection

    implicitWidth: 440
    property Component between: null
    implicitHeight: column.implicitHeight
    activeFocusOnTab: true

    function updateWatching() {
        if (visible)
            settings.watchRouter("settingsCards");
        else
            settings.unwatchRouter("settingsCards");
    }
    onVisibleChanged: updateWatching()
    Component.onCompleted: updateWatching()
    Component.onDestruction: settings.unwatchRouter("settingsCards")

    // The check, only while a key is saved.
    Shortcut {
        sequence: "Ctrl+R"
        enabled: cards.visible && cards.connection.hasRouterKey && !cards.settings.routerChecking
        onActivated: cards.settings.checkRouterConnection()
    }

    Keys.onUpPressed: settings.moveSettingsSelection(-1)
    Keys.onDownPressed: settings.moveSettingsSelection(1)
    Keys.onReturnPressed: settings.performRouterAction(settings.settingsSelection)
    Keys.onEnterPressed: settings.performRouterAction(settings.settingsSelection)
    Keys.onSpacePressed: settings.performRouterAction(settings.settingsSelection)

    component Card: SettingsCard {
        id: card

        property int index
        property int provider
        property string buttonTitle
        property bool buttonDisabled
        property bool showsCheck: false
        property bool checking: false

        signal pressed()
        signal checkPressed()

        selected: cards.activeFocus && cards.settings.settingsSelection === index
        statusName: "connectionStatus" + index
        resultName: "connectionResult" + index

        mark: ProviderLogo {
            provider: card.provider
            width: 28
            height: 28
        }
        buttons: [
            KivButton {
                objectName: "connectionCheck" + card.index
                visible: card.showsCheck
                enabled: !card.checking
                kind: KivButton.Quiet
                text: card.checking ? qsTr("Checking…") : qsTr("Check")
                focusPolicy: Qt.NoFocus
                onClicked: card.checkPressed()
            },
            KivButton {
                objectName: "connectionButton" + card.index
                enabled: !card.buttonDisabled
                kind: KivButton.Filled
                text: card.buttonTitle
                focusPolicy: Qt.NoFocus
                onClicked: card.pressed()
            }
        ]
    }

    Column {
        id: column

        width: parent.width
        spacing: Tokens.spacingGroup

        Card {
            index: 0
            provider: ProviderLogo.OpenRouter
            title: qsTr("OpenRouter")
            status: cards.settings.statusLine
            buttonTitle: cards.settings.buttonTitle
            buttonDisabled: cards.settings.buttonDisabled
            resultLine: cards.connection.routerSettingsLine
            showsCheck: cards.connection.hasRouterKey && !cards.settings.routerSignOutConfirmation
            checking: cards.settings.routerChecking
            onPressed: cards.settings.performRouterAction(0)
            onCheckPressed: cards.settings.checkRouterConnection()
        }
        // A card placed between the two (the settings pane's instructions card).
        Loader {
            width: parent.width
            active: cards.between !== null
            sourceComponent: cards.between
        }
        Card {
            index: 1
            provider: ProviderLogo.ChatGPT
            title: qsTr("ChatGPT")
            status: qsTr("Sign-in isn't available yet")
            buttonTitle: qsTr("Ask for access")
            buttonDisabled: false
            onPressed: cards.settings.performRouterAction(1)
        }
    }
}
