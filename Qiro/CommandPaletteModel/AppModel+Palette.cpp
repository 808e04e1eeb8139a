// The palette's presentations and the quick add. The command bar and the
// capture panel share one palette model; the capture panel puts the bar's
// words aside in `talkWordsUnderCapture` and gives them back on closing. The
// settings pane is the command bar showing the settings word; the words typed
// before it wait in the conversation's `settingsDraft`.
//
// While the capture panel shows, the line is read with the store's parser,
// project names and time of this moment: they are refreshed on every
// presentation and on the store's day, zone and project changes, so the chips
// promise the task the store will make.

#include "Qiro/Model/AppModel.h"

#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Model/RouterSettings.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

const QString kAllFieldsNote =
    QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself.");
const QString kSettingsWord = QStringLiteral("/settings");
constexpr double kPresentationHold = 0.2;

QuickAddParser captureParser(const Store& store) {
    QuickAddParser parser(store.dateParser());
    parser.maxDateWords = 10;
    return parser;
}

QStringList activeProjectNames(const Store& store) {
    QStringList names;
    const QList<Project> projects = store.activeProjects();
    names.reserve(projects.size());
    for (const Project& project : projects)
        names.append(project.name);
    return names;
}

}  // namespace

// MARK: Fields

void AppModel::setPalettePresented(bool presented) {
    assign(m_palettePresented, presented, &AppModel::palettePresentedChanged);
}

void AppModel::setCapturePanelPresented(bool presented) {
    assign(m_capturePanelPresented, presented, &AppModel::capturePanelPresentedChanged);
}

// MARK: Making the model

void AppModel::makeCapturePalette() {
    if (m_palette)
        return;
    m_palette = new CommandPaletteModel(captureParser(m_store), activeProjectNames(m_store), m_store.now(), this);
    QPointer<AppModel> self(this);
    m_palette->setOnSlashPane([self](std::optional<SlashPane> pane) {
        if (self)
            self->setSlashPane(pane);
    });
    // The capture line follows the day, the zone and the project list while it shows.
    const auto refresh = [this] {
        if (m_capturePanelPresented)
            refreshCaptureContext();
    };
    connect(&m_store, &Store::snapshotChanged, m_palette, refresh);
    connect(&m_store, &Store::dateParserChanged, m_palette, refresh);
    connect(&m_store, &Store::nowChanged, m_palette, refresh);
    Q_EMIT paletteChanged();
}

void AppModel::refreshCaptureContext() {
    if (!m_palette)
        return;
    const Store::FieldContext context = m_store.fieldContext(captureProjectID());
    m_palette->setSections(context.sections);
    m_palette->setDefaultProject(context.project);
    m_palette->setDefaultDue(captureDue());
    m_palette->setParser(captureParser(m_store));
    m_palette->setProjects(activeProjectNames(m_store));
    m_palette->setNow(m_store.now());
    m_palette->reparse();
}

// MARK: Page defaults

std::optional<QUuid> AppModel::captureProjectID() const {
    if (m_destination.kind() == Destination::Kind::project)
        return m_destination.id();
    return std::nullopt;
}

std::optional<Due> AppModel::captureDue() const {
    if (m_destination.kind() != Destination::Kind::today)
        return std::nullopt;
    return Due(m_store.calendar().startOfDay(m_store.now()), false, QStringLiteral("today"), false);
}

// MARK: The quick add

std::optional<TaskItem> AppModel::addFromPalette(bool reduceMotion) {
    if (m_palette && m_palette->isSettingsCommand()) {
        if (m_capturePanelPresented) {
            closeCapturePanel();
            showSettingsPane();
        } else if (m_palette->settingsSelection() < 0) {
            m_palette->setSettingsSelection(0);  // shown first; the next Return presses it
        } else {
            activateSettingsCard(m_palette->settingsSelection());
        }
        return std::nullopt;
    }
    if (!m_capturePanelPresented || !m_palette)
        return std::nullopt;
    CommandPaletteModel& palette = *m_palette;
    const bool blank = palette.text().trimmed().isEmpty();
    if (palette.parsed().content.isEmpty()) {
        if (!blank)
            palette.setNote(kAllFieldsNote);
        return std::nullopt;
    }
    const Snapshot before = storeSnapshotForUndo();
    const std::optional<QString> reminderNote = palette.reminderNote();
    const std::optional<TaskItem> task =
        m_store.quickAdd(palette.text(), captureProjectID(), std::nullopt, captureDue(), palette.literal(), false);
    if (!task) {
        // The store reads the line afresh and refuses only a line without
        // title words: say so, and keep the words for the owner to finish.
        if (!blank)
            palette.setNote(kAllFieldsNote);
        return std::nullopt;
    }
    m_store.flushScheduledSave();
    retainAddedTask(*task);
    palette.reset(captureParser(m_store), activeProjectNames(m_store), m_store.now());
    closeCapturePanel();
    if (!m_openTask)
        setSelectedTask(std::nullopt);
    setEditingTask(std::nullopt);
    showLanding(*task, reduceMotion);
    startTaskAdded(*task);
    const std::optional<Project> project = m_store.project(task->projectID());
    QString message = QStringLiteral("Added to ") + (project ? project->name : QStringLiteral("Inbox"));
    if (reminderNote)
        message += QStringLiteral(". ") + *reminderNote;
    registerUndo(QStringLiteral("Add task"), before, message);
    return m_store.task(task->id());
}

QString AppModel::addFromPaletteText(bool reduceMotion) {
    const std::optional<TaskItem> task = addFromPalette(reduceMotion);
    return task ? idText(task->id()) : QString();
}

void AppModel::showLanding(const TaskItem& task, bool reduceMotion) {
    if (reduceMotion)
        return;
    if (currentPageShows(task))
        showLandingTask(task.id());
    else
        showLandingProject(task.projectID());
}

// MARK: Presentations

void AppModel::presentCapturePanel() {
    holdWindowStill(kPresentationHold);
    setCheckTask(std::nullopt);
    setFiltersPresented(false);
    makeCapturePalette();
    if (!m_palette)
        return;
    CommandPaletteModel& palette = *m_palette;
    if (!m_capturePanelPresented) {
        m_talkWordsUnderCapture = palette.text();
        palette.setAddMode(true);
        palette.setText(QString());
        palette.setLiteral({});
    }
    // The page defaults, and the parser, names and time of this moment.
    refreshCaptureContext();
    palette.requestFocus();
    palette.setShowsAgents(false);
    palette.clearQuestion();
    setCapturePanelPresented(true);
}

void AppModel::closeCapturePanel() {
    if (!m_capturePanelPresented)
        return;
    setCapturePanelPresented(false);
    if (m_palette) {
        m_palette->setText(m_talkWordsUnderCapture);
        m_palette->setLiteral({});
        m_palette->setAddMode(false);  // the slash pane follows the restored words
        m_palette->setNote(std::nullopt);
    }
    m_talkWordsUnderCapture.clear();
}

void AppModel::openPalette() {
    holdWindowStill(kPresentationHold);
    setCheckTask(std::nullopt);
    setFiltersPresented(false);
    makeCapturePalette();
    if (m_palette) {
        m_palette->requestFocus();
        m_palette->setShowsAgents(false);
        if (m_palette->isSettingsCommand()) {
            m_palette->setText(m_talk->settingsDraft().value_or(QString()));
            m_talk->setSettingsDraft(std::nullopt);
        }
        m_palette->clearQuestion();
    }
    setPalettePresented(true);
    m_talk->setExpanded(true);
}

void AppModel::closePalette() {
    if (m_palette && m_palette->isSettingsCommand()) {
        leaveSettingsPane();
        return;
    }
    if (m_capturePanelPresented)
        closeCapturePanel();
    setPalettePresented(false);
    m_talk->setExpanded(false);
    m_talk->setSelected(std::nullopt);
    m_talk->setPreview(std::nullopt);
    setSheetHeight(0);
}

void AppModel::togglePalette(bool closesWhenShown) {
    if (m_palettePresented && closesWhenShown)
        closePalette();
    else
        openPalette();
}

void AppModel::showSettingsPane() {
    if (m_capturePanelPresented)
        closeCapturePanel();
    if (!m_palettePresented)
        openPalette();
    if (m_palette) {
        // Keep the bar's words to come back to, unless the line already is the
        // settings word or a caller has set the draft itself.
        if (!m_palette->isSettingsCommand() && !m_talk->settingsDraft())
            m_talk->setSettingsDraft(m_palette->text());
        m_palette->setText(kSettingsWord);
        m_palette->setShowsAgents(false);
        m_palette->clearQuestion();
        m_palette->setSettingsSelection(-1);
    }
    m_routerSettings->clearSignedOut();
    if (m_palette)
        m_palette->requestFocus();
}

void AppModel::leaveSettingsPane() {
    m_routerSettings->setRouterSignOutConfirmation(false);
    if (m_palette)
        m_palette->setText(m_talk->settingsDraft().value_or(QString()));
    m_talk->setSettingsDraft(std::nullopt);
    if (m_palette)
        m_palette->requestFocus();
}

void AppModel::closeSlashPane() {
    if (!m_palette || !m_slashPane)
        return;
    if (m_palette->isSettingsCommand())
        leaveSettingsPane();
    else
        m_palette->setText(QString());
}

void AppModel::openSettingsPane(int step) {
    if (!m_palette || !m_palette->isSettingsCommand())
        return;
    const int current = m_palette->settingsSelection();
    // From no highlight, Down lands on the first card and Up on the last.
    const int next = current < 0 ? (step >= 0 ? 0 : 1) : ((current + step) % 2 + 2) % 2;
    m_palette->setSettingsSelection(next);
    m_routerSettings->setRouterSignOutConfirmation(false);
}

void AppModel::activateSettingsCard(int index) {
    // Only a card the owner can see highlighted; a browser sign-in is never
    // started by a Return that no card was shown to take.
    if (index < 0 || index > 1)
        return;
    m_routerSettings->performRouterAction(index);
}

}  // namespace qiro
