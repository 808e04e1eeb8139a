import QtQuick
import QiroDesign

// An action button of a dialog: drawn Destructive for the destructive role,
// Quiet for cancel and Filled otherwise; after its own click handlers it asks
// the dialog to close. Its key follows the roles of all the dialog's buttons:
//
//   role         dialog has destructive   has confirming   key
//   cancel       no                       yes              Escape
//   cancel       no                       no               Return
//   cancel       yes                      either           Return
//   destructive  either                   either           none
//   none         no                       either           Return
//   none         yes                      either           none
KivButton {
    id: button

    readonly property bool kivDialogButton: true
    // The dialog card this button sits in.
    readonly property Item card: {
        for (let p = button.parent; p; p = p.parent) {
            if (p.kivDialogCard === true)
                return p
        }
        return null
    }
    // Qt.Key_Return, Qt.Key_Escape or 0 for none.
    readonly property int shortcutKey: {
        const destructive = card ? card.hasDestructive : false
        const confirm = card ? card.hasConfirm : false
        if (role === KivButton.RoleCancel)
            return destructive || !confirm ? Qt.Key_Return : Qt.Key_Escape
        if (role === KivButton.RoleDestructive)
            return 0
        return destructive ? 0 : Qt.Key_Return
    }

    function closeDialogAfterClick() {
        if (button.card)
            button.card.dismissRequested()
    }

    // The dialog opens with the keyboard on the button Return presses: its
    // ring shows that from the start, not only after a Tab.
    drawFocused: activeFocus

    kind: role === KivButton.RoleDestructive ? KivButton.Destructive
          : role === KivButton.RoleCancel ? KivButton.Quiet : KivButton.Filled

    // After the handlers declared on the button: its action comes first.
    Component.onCompleted: clicked.connect(closeDialogAfterClick)
}
