// The palette's presentations and the quick add. The command bar and the
// capture panel share one palette model; the capture panel puts the bar's
// words aside in `talkWordsUnderCapture` and gives them back on closing. The
// settings pane is the command bar showing the settings word; the model's
// side pane opens and leaves it, and the words typed before it wait in the
// conversation's `settingsDraft`.
//
// While the capture panel shows, the line is read with the store's parser,
// project names and time of this moment: they are refreshed on every
// presentation and on the store's day, zone and project changes, so the chips
// promise the task the store will make.

#include "Qiro/CapturePalette/CapturePalette.h"

#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Roles/CapturePage.h"
#include "Qiro/Roles/CommandBarPanes.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

const QString kAllFieldsNote =
    QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself.");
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

CapturePalette::CapturePalette(Store& store, TalkState& talk, const PageNavigator& navigator, CommandBarPanes& panes,
                               ViewRequests& requests, WindowState& window, UndoToasts& undo, CapturePage& page,
                               QObject* parent)
    : QObject(parent),
      m_store(store),
      m_talk(talk),
      m_navigator(navigator),
      m_panes(panes),
      m_requests(requests),
      m_window(window),
      m_undo(undo),
      m_page(page),
      m_captureProject(captureProjectID()) {}

// MARK: Fields

void CapturePalette::setPalettePresented(bool presented) {
    assignObserved(*this, m_palettePresented, presented, &CapturePalette::palettePresentedChanged);
}

void CapturePalette::setCapturePanelPresented(bool presented) {
    assignObserved(*this, m_capturePanelPresented, presented, &CapturePalette::capturePanelPresentedChanged);
}

// MARK: Making the model

TalkCommandBar* CapturePalette::commandBar() const {
    return m_palette;
}

SettingsCommandLine* CapturePalette::settingsLine() const {
    return m_palette;
}

void CapturePalette::focusCommandBar() {
    if (m_palette)
        m_palette->requestFocus();
}

void CapturePalette::makeCapturePalette() {
    if (m_palette)
        return;
    m_palette = new CommandPaletteModel(captureParser(m_store), activeProjectNames(m_store), m_store.now(), this);
    m_palette->setOnSlashPane([this](std::optional<SlashPane> pane) { m_panes.setSlashPane(pane); });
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

void CapturePalette::refreshCaptureContext() {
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

std::optional<QUuid> CapturePalette::captureProjectID() const {
    const Destination page = m_navigator.page();
    if (page.kind() == Destination::Kind::project)
        return page.id();
    return std::nullopt;
}

std::optional<Due> CapturePalette::captureDue() const {
    const Destination page = m_navigator.page();
    if (page.kind() != Destination::Kind::today)
        return std::nullopt;
    return Due(m_store.calendar().startOfDay(m_store.now()), false, QStringLiteral("today"), false);
}

void CapturePalette::pageChanged() {
    assignObserved(*this, m_captureProject, captureProjectID(), &CapturePalette::captureProjectIDChanged);
}

// MARK: The quick add

std::optional<TaskItem> CapturePalette::addFromPalette(bool reduceMotion) {
    if (m_palette && m_palette->isSettingsCommand()) {
        if (m_capturePanelPresented) {
            closeCapturePanel();
            m_panes.showSettingsPane();
        } else if (m_palette->settingsSelection() < 0) {
            m_palette->setSettingsSelection(0);  // shown first; the next Return presses it
        } else {
            m_panes.activateSettingsCard(m_palette->settingsSelection());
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
    const Snapshot before = m_store.snapshot();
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
    m_page.retainAddedTask(*task);
    palette.reset(captureParser(m_store), activeProjectNames(m_store), m_store.now());
    closeCapturePanel();
    m_page.deselectAfterAdd();
    showLanding(*task, reduceMotion);
    Q_EMIT taskAdded(*task);
    const std::optional<Project> project = m_store.project(task->projectID());
    // A "#name" no project had makes one: the toast says so, and the sidebar
    // shows it wherever it lands in the list.
    const bool madeProject = project && std::none_of(before.projects.cbegin(), before.projects.cend(),
                                                     [&](const Project& p) { return p.id == project->id; });
    if (madeProject)
        m_requests.revealProject(project->id);
    QString message = (madeProject ? QStringLiteral("Added to the new project ") : QStringLiteral("Added to ")) +
                      (project ? project->name : QStringLiteral("Inbox"));
    if (reminderNote)
        message += QStringLiteral(". ") + *reminderNote;
    m_undo.registerUndo(QStringLiteral("Add task"), before, message);
    return m_store.task(task->id());
}

QString CapturePalette::addFromPaletteText(bool reduceMotion) {
    const std::optional<TaskItem> task = addFromPalette(reduceMotion);
    return task ? idText(task->id()) : QString();
}

void CapturePalette::showLanding(const TaskItem& task, bool reduceMotion) {
    if (reduceMotion)
        return;
    if (m_page.pageShows(task))
        m_requests.showLandingTask(task.id());
    else
        m_requests.showLandingProject(task.projectID());
}

// MARK: Presentations

void CapturePalette::presentCapturePanel() {
    m_window.holdWindowStill(kPresentationHold);
    m_page.uncoverPage();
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
    setCapturePanelPresented(true);
}

void CapturePalette::closeCapturePanel() {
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

void CapturePalette::openPalette() {
    m_window.holdWindowStill(kPresentationHold);
    m_page.uncoverPage();
    makeCapturePalette();
    if (m_palette) {
        m_palette->requestFocus();
        m_palette->setShowsAgents(false);
        if (m_palette->isSettingsCommand()) {
            m_palette->setText(m_talk.settingsDraft().value_or(QString()));
            m_talk.setSettingsDraft(std::nullopt);
        }
    }
    setPalettePresented(true);
    m_talk.setExpanded(true);
}

void CapturePalette::closePalette() {
    if (m_palette && m_palette->isSettingsCommand()) {
        m_panes.leaveSettingsPane();
        return;
    }
    if (m_capturePanelPresented)
        closeCapturePanel();
    setPalettePresented(false);
    m_talk.setExpanded(false);
    m_talk.setSelected(std::nullopt);
    m_talk.setPreview(std::nullopt);
    m_panes.lowerSheet();
}

void CapturePalette::togglePalette(bool closesWhenShown) {
    if (m_palettePresented && closesWhenShown)
        closePalette();
    else
        openPalette();
}

}  // namespace qiro
