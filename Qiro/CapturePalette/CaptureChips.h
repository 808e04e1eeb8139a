#pragma once
// The chips under the capture card's line: the fields the typed line will
// give the task. The default project is the page's project, else the Inbox;
// a line that names no date shows the page's default due (today on the
// Today page) unless it says "no date". Recomputed when the parse, the
// default due, the page or the store changes.
//
// QML makes it (CommandPaletteView.qml) over the `store`, the capture palette
// `capture` and the `page`; the chips stay empty until all three are set.
// Main thread only.

#include "Qiro/FieldEdits/FieldRestModel.h"
#include "Qiro/FieldEdits/FieldRestValues.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class CapturePalette;
class CommandPaletteModel;
class Page;
class Store;

class CaptureChips : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/CapturePalette/CapturePalette.h")
    Q_MOC_INCLUDE("Qiro/Page/Page.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(qiro::CapturePalette* capture READ capture WRITE setCapture NOTIFY captureChanged)
    Q_PROPERTY(qiro::Page* page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(qiro::FieldRestModel* values READ values CONSTANT)

public:
    explicit CaptureChips(QObject* parent = nullptr);

    Store* store() const;
    void setStore(Store* store);
    CapturePalette* capture() const;
    void setCapture(CapturePalette* capture);
    Page* page() const;
    void setPage(Page* page);
    FieldRestModel* values() const { return m_values; }

    // The chips' values for the palette's line on the current page.
    static FieldRestValues valuesFor(const CommandPaletteModel& palette, const CapturePalette& capture,
                                     const Store& store);

Q_SIGNALS:
    void storeChanged();
    void captureChanged();
    void pageChanged();

private:
    // Watches the features once all are set, and works the chips out again.
    void rewire();
    void watchPalette();
    void recompute();

    QPointer<Store> m_store;
    QPointer<CapturePalette> m_capture;
    QPointer<Page> m_page;
    QList<QMetaObject::Connection> m_watch;
    QPointer<CommandPaletteModel> m_watched;
    FieldRestModel* m_values;  // a child
};

}  // namespace qiro
