#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TalkSheet/FloatingCommandBarModel.h"

#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkPermissions.h"

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

const QString kCommandsWord = QStringLiteral("/commands");

// Words that only tell Kiv to stop ("stop", "cancel", "wait", "no, stop"):
// acted on by stopping the turn, nothing is left to send.
bool onlyStops(const QString& words) {
    static const QStringList stops{QStringLiteral("stop"),   QStringLiteral("cancel"), QStringLiteral("wait"),
                                   QStringLiteral("halt"),   QStringLiteral("quit"),   QStringLiteral("no"),
                                   QStringLiteral("please"), QStringLiteral("kiv"),    QStringLiteral("it"),
                                   QStringLiteral("now"),    QStringLiteral("that")};
    const QString lower = words.toLower();
    const QList<QStringView> letters = TalkPermissions::letterWords(lower);
    return !letters.isEmpty() &&
           std::all_of(letters.cbegin(), letters.cend(), [](QStringView w) { return stops.contains(w); });
}

// Words typed while a turn runs that ask it to stop.
bool asksToStopTurn(const QString& words) {
    return onlyStops(words) || TalkPermissions::wordsAskToStop(words);
}

}  // namespace

FloatingCommandBarModel::FloatingCommandBarModel(QObject* parent) : QObject(parent) {
    connect(this, &FloatingCommandBarModel::stateChanged, this, &FloatingCommandBarModel::geometryChanged);
}

qreal FloatingCommandBarModel::sheetHeightFor(qreal availableHeight, qreal inputHeight) {
    // std::round goes half away from zero.
    qreal s = std::min(std::max<qreal>(std::round(availableHeight / 2), 300), availableHeight - 56);
    s = std::max<qreal>(s, 0);
    return std::max<qreal>(s - inputHeight - 1, 0);
}

qreal FloatingCommandBarModel::slashListHeightFor(int entries, bool overSheet, qreal sheetHeight) {
    qreal h = std::min(std::max(entries, 1) * kSlashRowHeight, kSlashListMax);
    if (overSheet)
        h = std::min(h, sheetHeight - kSlashOverSheetGap);
    return std::max<qreal>(h, 0);
}

// MARK: Inputs

void FloatingCommandBarModel::setAppModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(m_model->capture(), nullptr, this, nullptr);
        disconnect(m_model->talk(), nullptr, this, nullptr);
    }
    m_model = model;
    if (m_model) {
        const auto changed = [this] { Q_EMIT stateChanged(); };
        CapturePalette* capture = m_model->capture();
        connect(capture, &CapturePalette::paletteChanged, this, [this] {
            watchPalette();
            Q_EMIT stateChanged();
        });
        connect(capture, &CapturePalette::palettePresentedChanged, this, changed);
        connect(capture, &CapturePalette::capturePanelPresentedChanged, this, changed);
        TalkState* talk = m_model->talk();
        for (auto signal : {&TalkState::expandedChanged, &TalkState::readingChanged, &TalkState::failureChanged,
                            &TalkState::failureOfferChanged, &TalkState::failedWordsChanged, &TalkState::archiveChanged})
            connect(talk, signal, this, changed);
        watchPalette();
    }
    Q_EMIT appModelChanged();
    Q_EMIT stateChanged();
}

void FloatingCommandBarModel::watchPalette() {
    CommandPaletteModel* current = palette();
    if (current == m_watched)
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = current;
    if (m_watched)
        connect(m_watched, &CommandPaletteModel::textChanged, this, [this] {
            if (isOpen())
                textChanged();
            Q_EMIT stateChanged();
        });
}

void FloatingCommandBarModel::setAvailableHeight(qreal height) {
    if (qFuzzyCompare(m_availableHeight, height))
        return;
    m_availableHeight = height;
    Q_EMIT geometryChanged();
}

void FloatingCommandBarModel::recordInputHeight(qreal height) {
    if (!movedEnough(m_inputHeight, height))
        return;
    m_inputHeight = height;
    Q_EMIT geometryChanged();
}

void FloatingCommandBarModel::recordFailureHeight(qreal height) {
    if (!movedEnough(m_failureHeight, height))
        return;
    m_failureHeight = height;
    Q_EMIT geometryChanged();
}

void FloatingCommandBarModel::setSelection(int selection) {
    if (m_selection == selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

// MARK: Derived

CommandPaletteModel* FloatingCommandBarModel::palette() const {
    return m_model ? m_model->capture()->palette() : nullptr;
}

bool FloatingCommandBarModel::isOpen() const {
    return m_model && m_model->capture()->palettePresented() && palette();
}

QString FloatingCommandBarModel::text() const {
    const CommandPaletteModel* p = palette();
    return p ? p->text() : QString();
}

bool FloatingCommandBarModel::isSlashPane() const {
    const CommandPaletteModel* p = palette();
    return p && (p->isSettingsCommand() || p->text() == kCommandsWord);
}

bool FloatingCommandBarModel::startsWithSlash() const {
    return !isSlashPane() && text().startsWith(u'/');
}

bool FloatingCommandBarModel::showsSheet() const {
    return m_model && !isSlashPane() && m_model->talk()->expanded();
}

bool FloatingCommandBarModel::showsFailure() const {
    return m_model && !isSlashPane() && m_model->talk()->failure().has_value();
}

bool FloatingCommandBarModel::holdsRefusedWords() const {
    return showsFailure() && !text().isEmpty() && text() == m_model->talk()->failedWords();
}

bool FloatingCommandBarModel::showsTopArea() const {
    return showsSheet() || startsWithSlash() || showsFailure();
}

bool FloatingCommandBarModel::showsSend() const {
    const QString words = text();
    return !words.isEmpty() && !words.startsWith(u'/');
}

bool FloatingCommandBarModel::sendEnabled() const {
    return m_model && !m_model->talk()->reading();
}

qreal FloatingCommandBarModel::sheetBottomInset() const {
    if (!m_model || text().startsWith(u'/') || !m_model->talk()->failure())
        return 0;
    return m_failureHeight;
}

QVariantList FloatingCommandBarModel::slashEntries() const {
    if (!m_model || !startsWithSlash())
        return {};
    return m_model->talkSession()->slashCommandList();
}

qreal FloatingCommandBarModel::slashListHeight() const {
    if (!m_model)
        return 0;
    return slashListHeightFor(int(m_model->talkSession()->slashCommands().size()), showsSheet(), sheetHeight());
}

// MARK: Keys

void FloatingCommandBarModel::move(int delta) {
    CommandPaletteModel* p = palette();
    if (!m_model || !p)
        return;
    if (p->isSettingsCommand()) {
        m_model->sidePane()->openSettingsPane(delta);
    } else if (p->text().startsWith(u'/')) {
        const int n = int(m_model->talkSession()->slashCommands().size());
        if (n > 0)
            setSelection(((m_selection + delta) % n + n) % n);
    } else if (p->text().isEmpty()) {
        TalkSheetActions::moveTalkSelection(*m_model, delta);
    }
}

void FloatingCommandBarModel::submit() {
    CommandPaletteModel* p = palette();
    if (!m_model || !p)
        return;
    TalkState& talk = *m_model->talk();
    const QString words = p->text();
    if (p->isSettingsCommand()) {
        // Return acts only on a card shown highlighted; with none, it
        // highlights the first, so the next Return is the owner's own press.
        if (p->settingsSelection() < 0)
            p->setSettingsSelection(0);
        else
            m_model->sidePane()->activateSettingsCard(p->settingsSelection());
    } else if (words == kCommandsWord) {
        return;
    } else if (words.startsWith(u'/')) {
        const QList<TalkCommand> entries = m_model->talkSession()->slashCommands();
        if (m_selection >= 0 && m_selection < entries.size())
            m_model->talkSession()->runSlashCommand(entries[m_selection].name);
        else
            m_model->talkSession()->runSlashCommand(std::nullopt);
    } else if (words.isEmpty() && talk.selected()) {
        m_model->talkSession()->jumpToTask(*talk.selected());
    } else if (talk.failure() && (talk.failureOffer() == TalkState::FailureOffer::connect ||
                                  talk.failureOffer() == TalkState::FailureOffer::reconnect ||
                                  talk.failureOffer() == TalkState::FailureOffer::settings)) {
        m_model->talkSession()->openConnectionsFromBar();
    } else if (talk.reading()) {
        // Kiv is still reading: words that ask it to stop stop the turn (a
        // bare "stop" is then done with); any other words wait in the box,
        // never sent on their own, since the reply they answer is not in yet.
        if (asksToStopTurn(words)) {
            talk.cancelTurn();
            if (onlyStops(words))
                p->setText(QString());
        }
    } else {
        m_model->talkSession()->sendTalk();
    }
}

void FloatingCommandBarModel::cancel() {
    CommandPaletteModel* p = palette();
    if (!m_model || !p)
        return;
    TalkState& talk = *m_model->talk();
    if (p->isSettingsCommand()) {
        m_model->sidePane()->leaveSettingsPane();
    } else if (p->text().startsWith(u'/')) {
        p->setText(QString());
    } else if (talk.failure()) {
        talk.setFailure(std::nullopt);
    } else if (talk.reading()) {
        // Escape stops Kiv first; the bar stays open with the owner's words.
        talk.cancelTurn();
    } else if (!talk.selected()) {
        m_model->capture()->closePalette();
    } else {
        talk.setSelected(std::nullopt);
        talk.setPreview(std::nullopt);
    }
}

void FloatingCommandBarModel::takeOffer() {
    if (!m_model)
        return;
    switch (m_model->talk()->failureOffer()) {
    case TalkState::FailureOffer::connect:
    case TalkState::FailureOffer::reconnect:
    case TalkState::FailureOffer::settings: m_model->talkSession()->openConnectionsFromBar(); break;
    case TalkState::FailureOffer::retry: m_model->talkSession()->sendTalk(); break;
    case TalkState::FailureOffer::none: break;
    }
}

void FloatingCommandBarModel::openBar() {
    if (m_model)
        m_model->capture()->openPalette();
}

void FloatingCommandBarModel::setTypedText(const QString& typed) {
    CommandPaletteModel* p = palette();
    if (!m_model || !p || m_model->capture()->capturePanelPresented())
        return;
    p->setText(typed);
}

void FloatingCommandBarModel::runSlashEntry(const QString& name) {
    if (m_model)
        m_model->talkSession()->runSlashCommand(name);
}

void FloatingCommandBarModel::textChanged() {
    // The capture panel's words are not the bar's, also while it takes the
    // palette over or gives it back.
    const CommandPaletteModel* p = palette();
    if (!m_model || m_model->capture()->capturePanelPresented() || (p && p->addMode()))
        return;
    setSelection(0);
    TalkState& talk = *m_model->talk();
    talk.setSelected(std::nullopt);
    talk.setPreview(std::nullopt);
    if (text() != talk.failedWords())
        talk.setFailure(std::nullopt);
}

}  // namespace qiro
