#include "Qiro/StartFlow/StartAboutMe.h"

#include "Qiro/Model/AppModel.h"

#include <QTextBoundaryFinder>

namespace qiro {

StartAboutMe::StartAboutMe(QObject* parent) : QObject(parent) {}

StartAboutMe::~StartAboutMe() {
    flush();
}

void StartAboutMe::setModel(AppModel* model) {
    if (m_model == model)
        return;
    flush();
    disconnect(m_storeWatch);
    m_model = model;
    if (model)
        m_storeWatch = connect(&model->store(), &Store::snapshotChanged, this, &StartAboutMe::follow);
    follow();
    Q_EMIT modelChanged();
}

void StartAboutMe::follow() {
    if (!m_model || m_unsaved)
        return;
    const QString stored = m_model->store().aboutMe();
    // The store keeps the text trimmed; the field keeps what the owner typed.
    if (stored == m_text || stored == m_text.trimmed())
        return;
    m_text = stored;
    Q_EMIT textChanged();
}

QString StartAboutMe::clipped(const QString& text, int limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count == limit)
            return text.left(finder.position());
    }
    return text;
}

void StartAboutMe::edit(const QString& text) {
    const QString kept = clipped(text, kLimit);
    if (kept == m_text)
        return;
    m_text = kept;
    Q_EMIT textChanged();
    if (!m_model)
        return;
    m_unsaved = true;
    m_save.cancel();
    m_save = m_model->scheduler().schedule(kSaveDelay, this, [this] { flush(); });
}

void StartAboutMe::flush() {
    m_save.cancel();
    if (!m_unsaved || !m_model)
        return;
    m_unsaved = false;
    m_model->store().setAboutMe(m_text);
}

}  // namespace qiro
