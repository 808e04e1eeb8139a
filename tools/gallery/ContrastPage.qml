import QtQuick

// The marks with increased contrast and reduced transparency on.
MarksPage {
    contrast: true
}
