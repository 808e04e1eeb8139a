import QtQuick
import QiroDesign
import Qiro

// The account menu's panel: who is signed in and today's progress, Settings,
// the assistant's connection with the Access / About me / Briefs chips and
// the month's spending, the activity log, the data files, the shortcuts,
// What's new and Quit. It draws only; every text comes from the model.
Item {
    id: panel

    readonly property real scale: Tokens.textScale
    property var facts: AppModel.accountMenu.accountPanel()
    readonly property var entries: AppModel.accountMenu.accountMenuEntries()

    function entry(name) {
        for (let i = 0; i < entries.length; ++i)
            if (entries[i].name === name)
                return entries[i]
        return null
    }

    objectName: "accountMenuPanel"
    width: AccountStyle.panelWidth * scale
    implicitHeight: column.implicitHeight + 2 * AccountStyle.panelPadding
    Accessible.role: Accessible.PopupMenu
    Accessible.name: "Account menu"

    Connections {
        target: AppModel.accountMenu
        function onAccountPanelChanged() { panel.facts = AppModel.accountMenu.accountPanel() }
    }

    KivShadow {
        anchors.fill: ground
        source: ground
    }
    Rectangle {
        id: ground
        anchors.fill: parent
        radius: AccountStyle.panelRadius
        color: Tokens.surfaceAlt
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline
    }
    // Clicks inside the panel never reach the overlay's closing layer.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    // (Inline components do not see this file's ids: they take what they need.)
    component Section: Column {
        width: parent ? parent.width : 0
        topPadding: AccountStyle.sectionPadV
        bottomPadding: AccountStyle.sectionPadV
    }
    component EntryRow: AccountMenuRow {
        property var facts: null
        width: parent ? parent.width : 0
        title: facts ? facts.title : ""
        symbol: facts ? facts.symbol : ""
        trailing: facts ? facts.trailing : ""
        shortcut: facts ? facts.shortcut : ""
    }

    Column {
        id: column
        x: AccountStyle.panelPadding
        y: AccountStyle.panelPadding
        width: panel.width - 2 * AccountStyle.panelPadding

        // The header.
        Item {
            objectName: "accountMenuHeader"
            width: column.width
            implicitHeight: header.implicitHeight + AccountStyle.headerPadTop + AccountStyle.headerPadBottom
            Accessible.role: Accessible.StaticText
            Accessible.name: panel.facts.userName + ". " + panel.facts.progressText
            Row {
                id: header
                x: AccountStyle.headerPadH
                y: AccountStyle.headerPadTop
                width: parent.width - 2 * AccountStyle.headerPadH
                spacing: AccountStyle.headerSpacing
                AccountAvatar {
                    anchors.verticalCenter: parent.verticalCenter
                    name: panel.facts.userName
                    size: AccountStyle.headerAvatar * panel.scale
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: header.width - AccountStyle.headerAvatar * panel.scale - header.spacing
                    spacing: AccountStyle.headerLineSpacing
                    Text {
                        width: parent.width
                        text: panel.facts.userName.length > 0 ? panel.facts.userName : "Account"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AccountStyle.nameSize * panel.scale
                        font.weight: Font.DemiBold
                        color: Tokens.ink
                    }
                    Text {
                        objectName: "accountProgressText"
                        width: parent.width
                        text: panel.facts.progressText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AccountStyle.detailSize * panel.scale
                        color: Tokens.secondaryInk
                    }
                    Rectangle {
                        objectName: "accountProgressBar"
                        visible: panel.facts.total >= 1
                        width: parent.width
                        height: AccountStyle.progressHeight
                        radius: height / 2
                        color: Tokens.hairline
                        Rectangle {
                            width: parent.width * Math.min(1, panel.facts.done / Math.max(1, panel.facts.total))
                            height: parent.height
                            radius: height / 2
                            color: Tokens.accent
                        }
                    }
                }
            }
        }

        AccountMenuDivider { width: column.width }
        Section { EntryRow { name: "settings"; facts: panel.entry("settings") } }
        AccountMenuDivider { width: column.width }
        Section {
            // The connection row.
            Item {
                id: connectionRow
                readonly property bool highlighted: AppModel.accountMenu.accountMenuHighlight === "connection"
                objectName: "accountMenuRow_connection"
                width: column.width
                implicitHeight: connectionContent.implicitHeight + 2 * AccountStyle.rowPadV
                Accessible.role: Accessible.MenuItem
                Accessible.name: "Kiv, " + panel.facts.connectionLine
                Accessible.description: panel.facts.connectionState === "none"
                                        ? "Opens the connection cards to connect" : "Opens the connection cards"
                Accessible.selected: highlighted
                Rectangle {
                    anchors.fill: parent
                    radius: AccountStyle.rowRadius
                    color: connectionRow.highlighted
                           ? Tokens.alpha(Tokens.accent, Tokens.dark ? AccountStyle.highlightDark
                                                                     : AccountStyle.highlightLight)
                           : "transparent"
                }
                Row {
                    id: connectionContent
                    x: AccountStyle.rowPadH
                    y: AccountStyle.rowPadV
                    spacing: AccountStyle.rowSpacing
                    Item {
                        width: AccountStyle.symbolBox * panel.scale
                        height: AccountStyle.symbolBox * panel.scale
                        RobotGlyph {
                            anchors.centerIn: parent
                            anchors.verticalCenterOffset: AccountStyle.glyphNudge
                            width: AccountStyle.rowSize * panel.scale
                            height: width
                            face: RobotGlyph.Awake
                            priority: 4
                            size: width
                            ink: Tokens.secondaryInk
                            dotGround: Tokens.deepBackground
                        }
                    }
                    Column {
                        spacing: AccountStyle.kivLineSpacing
                        Text {
                            text: "Kiv"
                            textFormat: Text.PlainText
                            font.pixelSize: AccountStyle.rowSize * panel.scale
                            color: Tokens.ink
                        }
                        Row {
                            spacing: AccountStyle.chipSpacing
                            Rectangle {
                                objectName: "accountConnectionDot"
                                anchors.verticalCenter: parent.verticalCenter
                                width: AccountStyle.statusDot
                                height: width
                                radius: width / 2
                                color: panel.facts.connectionState === "connected" ? Tokens.cardSuccess
                                     : panel.facts.connectionState === "offline" ? Tokens.forPriority(2, Tokens.dark)
                                     : Tokens.secondaryInk
                            }
                            Text {
                                objectName: "accountConnectionLine"
                                text: panel.facts.connectionLine
                                textFormat: Text.PlainText
                                font.pixelSize: AccountStyle.detailSize * panel.scale
                                color: Tokens.secondaryInk
                            }
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: AppModel.accountMenu.hoverAccountMenuItem("connection", containsMouse)
                    onClicked: AppModel.accountMenu.chooseAccountMenuItem("connection")
                }
            }
            Row {
                objectName: "accountMenuChips"
                leftPadding: AccountStyle.chipIndent * panel.scale
                rightPadding: AccountStyle.rowPadH
                topPadding: AccountStyle.chipTop
                bottomPadding: AccountStyle.rowPadV
                spacing: AccountStyle.chipSpacing
                AccountMenuChip { name: "access"; title: "Access" }
                AccountMenuChip { name: "aboutMe"; title: "About me" }
                AccountMenuChip { name: "briefs"; title: "Briefs" }
            }
            Item {
                objectName: "accountSpendLine"
                width: column.width
                implicitHeight: monthText.implicitHeight + 2 * AccountStyle.rowPadV
                Accessible.role: Accessible.StaticText
                Accessible.name: panel.facts.monthText + ", " + panel.facts.spendText
                Text {
                    id: monthText
                    x: AccountStyle.chipIndent * panel.scale
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.facts.monthText
                    textFormat: Text.PlainText
                    font.pixelSize: AccountStyle.detailSize * panel.scale
                    color: Tokens.secondaryInk
                }
                Text {
                    objectName: "accountSpendText"
                    anchors.right: parent.right
                    anchors.rightMargin: AccountStyle.rowPadH
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.facts.spendText
                    textFormat: Text.PlainText
                    font.pixelSize: AccountStyle.detailSize * panel.scale
                    font.weight: Font.Medium
                    color: Tokens.ink
                }
            }
        }
        AccountMenuDivider { width: column.width }
        Section { EntryRow { name: "activity"; facts: panel.entry("activity") } }
        AccountMenuDivider { width: column.width }
        Section {
            EntryRow { name: "importFile"; facts: panel.entry("importFile") }
            EntryRow { name: "export"; facts: panel.entry("export") }
            EntryRow { name: "backups"; facts: panel.entry("backups") }
        }
        AccountMenuDivider { width: column.width }
        Section {
            EntryRow { name: "shortcuts"; facts: panel.entry("shortcuts") }
            EntryRow { name: "whatsNew"; facts: panel.entry("whatsNew") }
            EntryRow { name: "restartToUpdate"; facts: panel.entry("restartToUpdate"); visible: facts !== null }
        }
        AccountMenuDivider { width: column.width }
        Section { EntryRow { name: "quit"; facts: panel.entry("quit") } }
    }
}
