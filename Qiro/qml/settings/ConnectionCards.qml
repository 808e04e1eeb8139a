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
    // The card the command bar highlights while its own field keeps the
    // keyboard (-1: none); the cards' own selection shows once they have focus.
    property int barSelection: -1
    implicitHeight: column.implicitHeight
    activeFocusOnTab: true

    function updateWatching() {
        if (visible)
            settings.watchRouter("settingsCards");
        else
            cards.leave();
    }
    onVisibleChanged: updateWatching()
    Component.onCompleted: updateWatching()
    Component.onDestruction: leave()
    // Leaving the cards drops a pending sign-out question.
    function leave() {
        settings.unwatchRouter("settingsCards");
        settings.routerSignOutConfirmation = false;
    }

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
        property bool buttonInvites: false
        property bool showsCheck: false
        property bool checking: false
        readonly property bool primary: selected && !buttonDisabled && buttonInvites

        signal pressed()
        signal checkPressed()

        selected: cards.activeFocus ? cards.settings.settingsSelection === index : cards.barSelection === index
        statusName: "connectionStatus" + index
        resultName: "connectionResult" + index
        mark: Component {
            ProviderLogo {
                provider: card.provider
            }
        }
        Accessible.role: Accessible.Grouping
        Accessible.name: title
        Accessible.selected: selected

        // A click anywhere on the card selects it.
        onTapped: {
            cards.forceActiveFocus()
            cards.settings.selectSettingsCard(card.index)
        }

        KivButton {
            id: action
            objectName: "connectionButton" + card.index
            anchors.right: parent.right
            enabled: !card.buttonDisabled
            kind: card.primary ? KivButton.Filled : KivButton.Quiet
            text: card.buttonTitle
            // Return presses the selected card's button.
            trailingGlyph: card.selected && !card.buttonDisabled ? "return" : ""
            focusPolicy: Qt.NoFocus
            Accessible.name: card.buttonTitle + " " + card.title
            onClicked: {
                cards.forceActiveFocus()
                cards.settings.selectSettingsCard(card.index)
                card.pressed()
            }
        }
        KivButton {
            id: check
            objectName: "connectionCheck" + card.index
            anchors.right: parent.right
            visible: card.showsCheck
            enabled: !card.checking
            kind: KivButton.Bare
            font.pixelSize: AccountStyle.detailSize * Tokens.textScale
            text: card.checking ? "Checking…" : "Check connection"
            focusPolicy: Qt.NoFocus
            onClicked: card.checkPressed()
            KivToolTip {
                visible: check.hovered
                text: "Check connection (Ctrl+R). No task or model request is sent."
            }
        }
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
            buttonInvites: cards.settings.buttonInvites
            problem: cards.settings.cardProblem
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
            status: cards.settings.chatGPTLine
            buttonTitle: qsTr("Learn more")
            buttonDisabled: false
            onPressed: cards.settings.performRouterAction(1)
        }
    }
}
