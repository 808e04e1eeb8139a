#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Base/InputField.h"
#include "Qiro/TalkSheet/FloatingCommandBarModel.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

const QString kCommandsWord = QStringLiteral("/commands");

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

CapturePalette* FloatingCommandBarModel::capture() const {
    return m_capture;
}

TalkState* FloatingCommandBarModel::talk() const {
    return m_talk;
}

TalkSession* FloatingCommandBarModel::talkSession() const {
    return m_session;
}

SidePane* FloatingCommandBarModel::sidePane() const {
    return m_sidePane;
}

Store* FloatingCommandBarModel::store() const {
    return m_store;
}

bool FloatingCommandBarModel::ready() const {
    return m_capture && m_talk && m_session && m_sidePane && m_store;
}

void FloatingCommandBarModel::setCapture(CapturePalette* capture) {
    assignInput(*this, m_capture, capture, &FloatingCommandBarModel::captureChanged, [this] {
        rewire();
    });
}

void FloatingCommandBarModel::setTalk(TalkState* talk) {
    assignInput(*this, m_talk, talk, &FloatingCommandBarModel::talkChanged, [this] {
        rewire();
    });
}

void FloatingCommandBarModel::setTalkSession(TalkSession* session) {
    assignInput(*this, m_session, session, &FloatingCommandBarModel::talkSessionChanged, [this] {
        rewire();
    });
}

void FloatingCommandBarModel::setSidePane(SidePane* sidePane) {
    assignInput(*this, m_sidePane, sidePane, &FloatingCommandBarModel::sidePaneChanged, [this] {
        rewire();
    });
}

void FloatingCommandBarModel::setStore(Store* store) {
    assignInput(*this, m_store, store, &FloatingCommandBarModel::storeChanged, [this] {
        rewire();
    });
}

void FloatingCommandBarModel::rewire() {
    for (const QMetaObject::Connection& c : m_watch)
        disconnect(c);
    m_watch.clear();
    if (ready()) {
        const auto changed = [this] { Q_EMIT stateChanged(); };
        m_watch << connect(m_capture, &CapturePalette::paletteChanged, this, [this] {
            watchPalette();
            Q_EMIT stateChanged();
        });
        m_watch << connect(m_capture, &CapturePalette::palettePresentedChanged, this, changed);
        m_watch << connect(m_capture, &CapturePalette::capturePanelPresentedChanged, this, changed);
        for (auto signal : {&TalkState::expandedChanged, &TalkState::readingChanged, &TalkState::failureChanged,
                            &TalkState::failureOfferChanged, &TalkState::failedWordsChanged, &TalkState::archiveChanged})
            m_watch << connect(m_talk, signal, this, changed);
    }
    watchPalette();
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
    return ready() ? m_capture->palette() : nullptr;
}

bool FloatingCommandBarModel::isOpen() const {
    return ready() && m_capture->palettePresented() && palette();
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
    return ready() && !isSlashPane() && m_talk->expanded();
}

bool FloatingCommandBarModel::showsFailure() const {
    return ready() && !isSlashPane() && m_talk->failure().has_value();
}

bool FloatingCommandBarModel::holdsRefusedWords() const {
    return showsFailure() && !text().isEmpty() && text() == m_talk->failedWords();
}

bool FloatingCommandBarModel::showsTopArea() const {
    return showsSheet() || startsWithSlash() || showsFailure();
}

bool FloatingCommandBarModel::showsSend() const {
    const QString words = text();
    return !words.isEmpty() && !words.startsWith(u'/');
}

bool FloatingCommandBarModel::sendEnabled() const {
    return ready() && !m_talk->reading();
}

qreal FloatingCommandBarModel::sheetBottomInset() const {
    if (!ready() || text().startsWith(u'/') || !m_talk->failure())
        return 0;
    return m_failureHeight;
}

QVariantList FloatingCommandBarModel::slashEntries() const {
    if (!ready() || !startsWithSlash())
        return {};
    return m_session->slashCommandList();
}

qreal FloatingCommandBarModel::slashListHeight() const {
    if (!ready())
        return 0;
    return slashListHeightFor(int(m_session->slashCommands().size()), showsSheet(), sheetHeight());
}

// MARK: Keys

void FloatingCommandBarModel::move(int delta) {
    CommandPaletteModel* p = palette();
    if (!ready() || !p)
        return;
    if (p->isSettingsCommand()) {
        m_sidePane->openSettingsPane(delta);
    } else if (p->text().startsWith(u'/')) {
        const int n = int(m_session->slashCommands().size());
        if (n > 0)
            setSelection(((m_selection + delta) % n + n) % n);
    } else if (p->text().isEmpty()) {
        TalkSheetActions::moveTalkSelection(*m_talk, *m_session, *m_store, *m_sidePane, delta);
    }
}

void FloatingCommandBarModel::submit() {
    CommandPaletteModel* p = palette();
    if (!ready() || !p)
        return;
    TalkState& talk = *m_talk;
    const QString words = p->text();
    if (p->isSettingsCommand()) {
        // Return acts only on a card shown highlighted; with none, it
        // highlights the first, so the next Return is the owner's own press.
        if (p->settingsSelection() < 0)
            p->setSettingsSelection(0);
        else
            m_sidePane->activateSettingsCard(p->settingsSelection());
    } else if (words == kCommandsWord) {
        return;
    } else if (words.startsWith(u'/')) {
        const QList<TalkCommand> entries = m_session->slashCommands();
        if (m_selection >= 0 && m_selection < entries.size())
            m_session->runSlashCommand(entries[m_selection].name);
        else
            m_session->runSlashCommand(std::nullopt);
    } else if (words.isEmpty() && talk.selected()) {
        m_session->jumpToTask(*talk.selected());
    } else if (talk.failure() && (talk.failureOffer() == TalkState::FailureOffer::connect ||
                                  talk.failureOffer() == TalkState::FailureOffer::reconnect ||
                                  talk.failureOffer() == TalkState::FailureOffer::settings)) {
        m_session->openConnectionsFromBar();
    } else if (talk.reading()) {
        // Kiv is still reading: words that ask it to stop stop the turn (a
        // bare "stop" is then done with); any other words wait in the box,
        // never sent on their own, since the reply they answer is not in yet.
        const OwnerRequest owner = OwnerRequestGrammar::read(words, OwnerRequestContext(*m_store));
        if (owner.stops) {
            talk.cancelTurn();
            if (owner.onlyStops)
                p->setText(QString());
        }
    } else {
        m_session->sendTalk();
    }
}

void FloatingCommandBarModel::cancel() {
    CommandPaletteModel* p = palette();
    if (!ready() || !p)
        return;
    TalkState& talk = *m_talk;
    if (p->isSettingsCommand()) {
        m_sidePane->leaveSettingsPane();
    } else if (p->text().startsWith(u'/')) {
        p->setText(QString());
    } else if (talk.failure()) {
        talk.setFailure(std::nullopt);
    } else if (talk.reading()) {
        // Escape stops Kiv first; the bar stays open with the owner's words.
        talk.cancelTurn();
    } else if (!talk.selected()) {
        m_capture->closePalette();
    } else {
        talk.setSelected(std::nullopt);
        talk.setPreview(std::nullopt);
    }
}

void FloatingCommandBarModel::takeOffer() {
    if (!ready())
        return;
    switch (m_talk->failureOffer()) {
    case TalkState::FailureOffer::connect:
    case TalkState::FailureOffer::reconnect:
    case TalkState::FailureOffer::settings: m_session->openConnectionsFromBar(); break;
    case TalkState::FailureOffer::retry: m_session->sendTalk(); break;
    case TalkState::FailureOffer::none: break;
    }
}

void FloatingCommandBarModel::openBar() {
    if (ready())
        m_capture->openPalette();
}

void FloatingCommandBarModel::setTypedText(const QString& typed) {
    CommandPaletteModel* p = palette();
    if (!ready() || !p || m_capture->capturePanelPresented())
        return;
    p->setText(typed);
}

void FloatingCommandBarModel::runSlashEntry(const QString& name) {
    if (ready())
        m_session->runSlashCommand(name);
}

void FloatingCommandBarModel::textChanged() {
    // The capture panel's words are not the bar's, also while it takes the
    // palette over or gives it back.
    const CommandPaletteModel* p = palette();
    if (!ready() || m_capture->capturePanelPresented() || (p && p->addMode()))
        return;
    setSelection(0);
    TalkState& talk = *m_talk;
    talk.setSelected(std::nullopt);
    talk.setPreview(std::nullopt);
    if (text() != talk.failedWords())
        talk.setFailure(std::nullopt);
}

}  // namespace qiro
