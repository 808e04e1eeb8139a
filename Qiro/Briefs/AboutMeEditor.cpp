#include "Qiro/Briefs/AboutMeEditor.h"

#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Foundation/Text.h"

namespace qiro {

AboutMeEditor::AboutMeEditor(QObject* parent) : QObject(parent) {}

AboutMeEditor::~AboutMeEditor() {
    if (m_dirty)
        saveNow();
}

void AboutMeEditor::setModel(AppModel* model) {
    if (m_model == model)
        return;
    disconnect(m_storeConnection);
    m_model = model;
    if (m_model)
        m_storeConnection = connect(&m_model->store(), &Store::snapshotChanged, this, [this] {
            if (!m_dirty && !m_saving)
                reload();
        });
    reload();
    Q_EMIT modelChanged();
}

void AboutMeEditor::setText(const QString& text) {
    const QString kept = text::graphemePrefix(text, kLimit);
    if (kept == m_text) {
        // A cut paste must still put the field back to the kept text.
        if (kept != text)
            Q_EMIT textChanged();
        return;
    }
    m_text = kept;
    Q_EMIT textChanged();
    setDirty(true);
    m_waiting.cancel();
    if (!m_model)
        return;
    QPointer<AboutMeEditor> self(this);
    m_waiting = m_model->scheduler().schedule(kSaveDelay, this, [self] {
        if (self)
            self->saveNow();
    });
}

QString AboutMeEditor::counterText() const {
    return BriefTexts::aboutMeCounter(m_text);
}

void AboutMeEditor::shown() {
    if (!m_dirty)
        reload();
}

void AboutMeEditor::hidden() {
    if (m_dirty)
        saveNow();
}

void AboutMeEditor::saveNow() {
    m_waiting.cancel();
    if (!m_model || !m_dirty)
        return;
    m_saving = true;
    m_model->store().setAboutMe(m_text);
    m_saving = false;
    setDirty(false);
}

void AboutMeEditor::reload() {
    const QString stored = m_model ? m_model->store().aboutMe() : QString();
    // The owner's surrounding spaces are not stored; keep them while the
    // stored text is what they typed.
    if (stored == m_text.trimmed() || stored == m_text)
        return;
    m_text = stored;
    Q_EMIT textChanged();
}

void AboutMeEditor::setDirty(bool dirty) {
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    Q_EMIT dirtyChanged();
}

}  // namespace qiro
