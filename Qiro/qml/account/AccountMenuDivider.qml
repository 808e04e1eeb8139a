import QtQuick
import QiroDesign

// The hairline between two sections of the account panel.
Rectangle {
    height: Tokens.hairlineWidth
    color: Tokens.hairline
    Accessible.ignored: true
}
