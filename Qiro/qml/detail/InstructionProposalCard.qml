import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// Kiv's proposed change to one of the owner's instruction texts (About me, a
// project brief, a task's description): the words in a panel that scrolls
// past 150 points (only the added words for an addition, else the old words
// struck through and the new ones), then the proposal's verb ("Add",
// "Change", "Clear") and "No". The card keeps no state; what the two buttons
// do is its owner's (`add`, `no`).
Column {
    id: card

    // {name, old, new, added, hasAddition, verb}
    property var proposal: ({})

    signal add()
    signal no()

    readonly property real fontSize: TaskChatStyle.proposalFontSize * Tokens.textScale
    readonly property bool addition: proposal.hasAddition === true

    objectName: "instructionProposalCard"
    spacing: TaskChatStyle.proposalSpacing
    Accessible.role: Accessible.Grouping
    Accessible.name: "Kiv's change to " + (proposal.name || "")

    Rectangle {
        id: panel
        objectName: "proposalPanel"
        width: card.width
        height: Math.min(TaskChatStyle.proposalMaxHeight * Tokens.textScale, words.implicitHeight)
        radius: TaskChatStyle.proposalRadius
        color: Tokens.raisedFill
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline

        Flickable {
            id: scroller
            objectName: "proposalScroller"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: words.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: KivScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Column {
                id: words
                width: scroller.width
                leftPadding: TaskChatStyle.proposalPaddingH
                rightPadding: TaskChatStyle.proposalPaddingH
                topPadding: TaskChatStyle.proposalPaddingV
                bottomPadding: TaskChatStyle.proposalPaddingV
                spacing: TaskChatStyle.proposalTextSpacing

                TextEdit {
                    objectName: "proposalAdded"
                    visible: card.addition
                    width: words.width - words.leftPadding - words.rightPadding
                    text: card.proposal.added || ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: Tokens.ink
                    selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                    selectedTextColor: Tokens.ink
                    font.pixelSize: card.fontSize
                }
                TextEdit {
                    objectName: "proposalOld"
                    visible: !card.addition && text !== ""
                    width: words.width - words.leftPadding - words.rightPadding
                    text: card.proposal.old || ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: Tokens.secondaryInk
                    selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                    selectedTextColor: Tokens.ink
                    font.pixelSize: card.fontSize
                    font.strikeout: true
                }
                TextEdit {
                    objectName: "proposalNew"
                    visible: !card.addition && text !== ""
                    width: words.width - words.leftPadding - words.rightPadding
                    text: card.proposal["new"] || ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: Tokens.ink
                    selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                    selectedTextColor: Tokens.ink
                    font.pixelSize: card.fontSize
                }
            }
        }
    }

    Row {
        spacing: TaskChatStyle.proposalSpacing
        AnswerChip {
            objectName: "proposalAdd"
            title: card.proposal.verb || ""
            kind: "solid"
            onTriggered: card.add()
        }
        AnswerChip {
            objectName: "proposalNo"
            title: "No"
            kind: "plain"
            onTriggered: card.no()
        }
    }
}
