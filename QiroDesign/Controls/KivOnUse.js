.pragma library
.import QtQml as QtQml

// Parts made from their file at first use. What the first frame does not
// show is named by no file the window loads (a file loads with the first file
// that names its type), so it is made from its file when first needed.
//
// The caller hands in Qt.createComponent("Part.qml") called in its own file:
// the name resolves against the caller's folder, and the part is made in the
// caller's context, so its bindings stop with the caller's when the caller
// goes (made from here, a row's menu would still run them while the row is
// torn down). A file that does not load gives null and one warning per file,
// however often it is asked for again; the caller decides what to do without.

var warned = ({})

// `shape` when it is ready, else null (and `shape` is let go).
function ready(shape) {
    if (shape.status === QtQml.Component.Ready)
        return shape
    const file = String(shape.url)
    if (!warned[file]) {
        warned[file] = true
        const why = shape.status === QtQml.Component.Error ? shape.errorString().trim() : "it is still loading"
        console.warn("The part " + file + " did not load: " + why)
    }
    shape.destroy()
    return null
}

// An object of `shape` made in `parent` with `properties` set as it is made
// (a Qt.binding among them stays a binding), or null when its file does not
// load or the making fails (Qt tells why).
function make(shape, parent, properties) {
    return ready(shape) ? shape.createObject(parent, properties || ({})) : null
}
