#include "Qiro/Shell/ShellState.h"

#include "Qiro/Shell/KeyboardShortcutSheet.h"

#include <QQmlEngine>

namespace qiro {

namespace {
const char* const kEngineProperty = "qiroShellState";
}

ShellState::ShellState(QObject* parent) : QObject(parent) {}

void ShellState::attach(QQmlEngine& engine, ShellState& state) {
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(&state)));
}

ShellState* ShellState::create(QQmlEngine* engine, QJSEngine*) {
    if (auto* state = qobject_cast<ShellState*>(engine->property(kEngineProperty).value<QObject*>())) {
        // The shell owns it; the engine must not delete it.
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
        return state;
    }
    // An engine without a shell (a component tested alone) gets a quiet one.
    return new ShellState(engine);
}

void ShellState::setStorageError(const QString& text) {
    if (text == m_storageError)
        return;
    m_storageError = text;
    Q_EMIT storageErrorChanged();
}

void ShellState::setQuitNotice(const QString& text, bool asks) {
    asks = asks && !text.isEmpty();
    if (text == m_quitNotice && asks == m_quitNoticeAsks)
        return;
    m_quitNotice = text;
    m_quitNoticeAsks = asks;
    m_quitConfirmed = false;
    Q_EMIT quitNoticeChanged();
}

void ShellState::dismissQuitNotice() {
    if (m_quitNotice.isEmpty())
        return;
    const bool confirmed = m_quitConfirmed;
    setQuitNotice({});
    if (!confirmed)
        Q_EMIT quitNoticeDismissed();
}

void ShellState::quitAnyway() {
    if (!m_quitNoticeAsks || m_quitConfirmed)
        return;
    // The dialog closes after this button's action: that close is no "Keep open".
    m_quitConfirmed = true;
    Q_EMIT quitConfirmed();
}

void ShellState::run(Command command) {
    if (m_handler && offers(command))
        m_handler(command);
}

bool ShellState::offers(Command) const {
    return bool(m_handler);
}

QVariantList ShellState::keyboardShortcuts() const {
    return shortcutGroupsVariant(keyboardShortcutGroups({m_quickAddKey, offers(CommandBar), offers(Search)}));
}

void ShellState::setEditStateSource(std::function<EditState()> source) {
    m_editSource = std::move(source);
    refreshEditState();
}

void ShellState::refreshEditState() {
    if (!m_editSource)
        return;
    const EditState next = m_editSource();
    if (next.undoTitle == m_edit.undoTitle && next.redoTitle == m_edit.redoTitle && next.canUndo == m_edit.canUndo
        && next.canRedo == m_edit.canRedo)
        return;
    m_edit = next;
    Q_EMIT editStateChanged();
}

}  // namespace qiro
