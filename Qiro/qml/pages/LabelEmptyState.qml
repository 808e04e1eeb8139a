import QtQuick
import QiroDesign

// Under a label page's rows while no open task has the label.
EmptyState {
    required property string label

    objectName: "labelEmptyState"
    title: "No open tasks"
    detail: "Nothing is labeled @" + label + " right now."
}
