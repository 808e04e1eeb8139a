#include "Qiro/Briefs/AboutMeEditor.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Briefs/Briefs.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

AboutMeEditor::AboutMeEditor(QObject* parent) : QObject(parent) {}

AboutMeEditor::~AboutMeEditor() {
    if (m_dirty)
        saveNow();
}

Briefs* AboutMeEditor::briefs() const {
    return m_briefs;
}

void AboutMeEditor::setBriefs(Briefs* briefs) {
    assignInput(*this, m_briefs, briefs, &AboutMeEditor::briefsChanged, [this] {
        disconnect(m_storeConnection);
        if (m_briefs)
            m_storeConnection = connect(&m_briefs->store(), &Store::snapshotChanged, this, [this] {
                if (!m_dirty && !m_saving)
                    reload();
            });
        reload();
    });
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
    m_dirty = true;
    m_waiting.cancel();
    if (!m_briefs)
        return;
    QPointer<AboutMeEditor> self(this);
    m_waiting = m_briefs->scheduler().schedule(kSaveDelay, this, [self] {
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
    if (!m_briefs || !m_dirty)
        return;
    m_saving = true;
    m_briefs->store().setAboutMe(m_text);
    m_saving = false;
    m_dirty = false;
}

void AboutMeEditor::reload() {
    const QString stored = m_briefs ? m_briefs->store().aboutMe() : QString();
    // The owner's surrounding spaces are not stored; keep them while the
    // stored text is what they typed.
    if (stored == m_text.trimmed() || stored == m_text)
        return;
    m_text = stored;
    Q_EMIT textChanged();
}

}  // namespace qiro
