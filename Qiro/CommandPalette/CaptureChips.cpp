#include "Qiro/CommandPalette/CaptureChips.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"

#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

CaptureChips::CaptureChips(QObject* parent) : QObject(parent), m_values(new FieldRestModel(this)) {}

AppModel* CaptureChips::appModel() const { return m_model; }

void CaptureChips::setAppModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(m_model->page(), nullptr, this, nullptr);
        disconnect(m_model->capture(), nullptr, this, nullptr);
        disconnect(&m_model->store(), nullptr, this, nullptr);
    }
    m_model = model;
    // The chips read dates and colours through the model; the values' own
    // refresh on a store change runs first, ours (connected after) last.
    m_values->setAppModel(model);
    if (model) {
        connect(model->capture(), &CapturePalette::paletteChanged, this, &CaptureChips::watchPalette);
        connect(model->page(), &Page::destinationChanged, this, &CaptureChips::recompute);
        connect(&model->store(), &Store::snapshotChanged, this, &CaptureChips::recompute);
    }
    watchPalette();
    Q_EMIT appModelChanged();
}

void CaptureChips::watchPalette() {
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = m_model ? m_model->capture()->palette() : nullptr;
    if (m_watched) {
        connect(m_watched, &CommandPaletteModel::parsedChanged, this, &CaptureChips::recompute);
        connect(m_watched, &CommandPaletteModel::defaultDueChanged, this, &CaptureChips::recompute);
    }
    recompute();
}

FieldRestValues CaptureChips::valuesFor(const CommandPaletteModel& palette, AppModel& model) {
    const Store& store = model.store();
    const QUuid project = model.capture()->captureProjectID().value_or(store.inbox().id);
    FieldRestValues values = FieldRestValues::fromParse(palette.parsed(), store, project);
    if (!values.due && !palette.parsed().explicitNoDate && palette.defaultDue())
        values.due = palette.defaultDue();
    return values;
}

void CaptureChips::recompute() {
    if (!m_model || !m_watched) {
        m_values->setValues(FieldRestValues{}, false);
        return;
    }
    m_values->setValues(valuesFor(*m_watched, *m_model), FieldRestModel::foundFields(m_watched->parsed()));
}

}  // namespace qiro
