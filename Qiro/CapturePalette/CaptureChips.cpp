#include "Qiro/CapturePalette/CaptureChips.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/Page/Page.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

CaptureChips::CaptureChips(QObject* parent) : QObject(parent), m_values(new FieldRestModel(this)) {}

Store* CaptureChips::store() const {
    return m_store;
}

CapturePalette* CaptureChips::capture() const {
    return m_capture;
}

Page* CaptureChips::page() const {
    return m_page;
}

void CaptureChips::setStore(Store* store) {
    assignInput(*this, m_store, store, &CaptureChips::storeChanged, [this] {
        rewire();
    });
}

void CaptureChips::setCapture(CapturePalette* capture) {
    assignInput(*this, m_capture, capture, &CaptureChips::captureChanged, [this] {
        rewire();
    });
}

void CaptureChips::setPage(Page* page) {
    assignInput(*this, m_page, page, &CaptureChips::pageChanged, [this] {
        rewire();
    });
}

void CaptureChips::rewire() {
    for (const QMetaObject::Connection& c : m_watch)
        disconnect(c);
    m_watch.clear();
    const bool ready = m_store && m_capture && m_page;
    // The chips read dates and colours through the store; the values' own
    // refresh on a store change runs first, ours (connected after) last.
    m_values->setStore(ready ? m_store.get() : nullptr);
    if (ready) {
        m_watch << connect(m_capture, &CapturePalette::paletteChanged, this, &CaptureChips::watchPalette)
                << connect(m_page, &Page::destinationChanged, this, &CaptureChips::recompute)
                << connect(m_store, &Store::snapshotChanged, this, &CaptureChips::recompute);
    }
    watchPalette();
}

void CaptureChips::watchPalette() {
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = m_store && m_capture && m_page ? m_capture->palette() : nullptr;
    if (m_watched) {
        connect(m_watched, &CommandPaletteModel::parsedChanged, this, &CaptureChips::recompute);
        connect(m_watched, &CommandPaletteModel::defaultDueChanged, this, &CaptureChips::recompute);
    }
    recompute();
}

FieldRestValues CaptureChips::valuesFor(const CommandPaletteModel& palette, const CapturePalette& capture,
                                        const Store& store) {
    const QUuid project = capture.captureProjectID().value_or(store.inbox().id);
    FieldRestValues values = FieldRestValues::fromParse(palette.parsed(), store, project);
    if (!values.due && !palette.parsed().explicitNoDate && palette.defaultDue())
        values.due = palette.defaultDue();
    return values;
}

void CaptureChips::recompute() {
    if (!m_watched || !m_store || !m_capture) {
        m_values->setValues(FieldRestValues{}, false);
        return;
    }
    m_values->setValues(valuesFor(*m_watched, *m_capture, *m_store), FieldRestModel::foundFields(m_watched->parsed()));
}

}  // namespace qiro
