#include "Qiro/Rows/TaskRowFields.h"

#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Text/RichText.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/RowMark.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/Rows/TaskRowInput.h"


#include <utility>

namespace qiro {

namespace {

// The groups of fields that share a notice.
enum Group : unsigned {
    kText = 1u << 0,
    kSummary = 1u << 1,
    kPriority = 1u << 2,
    kChild = 1u << 3,
    kDone = 1u << 4,
    kDue = 1u << 5,
    kProject = 1u << 6,
    kCard = 1u << 7,
    kMark = 1u << 8,
    kEditing = 1u << 9,
    kFace = 1u << 10,
    kLanding = 1u << 11,
    kReorderable = 1u << 12,
    kBox = 1u << 13,
    // No group differs, yet the input does.
    kChangedOnly = 1u << 14,
};
constexpr unsigned kAllGroups = (1u << 15) - 1;

}  // namespace

TaskRowFields::TaskRowFields(QObject* parent) : QObject(parent) {}

TaskRowFields::~TaskRowFields() = default;

PageViews* TaskRowFields::views() const {
    return m_views;
}

void TaskRowFields::setViews(PageViews* views) {
    if (m_views == views && views)
        return;
    attach(views);
    Q_EMIT viewsChanged();
    requestChanged();
}

void TaskRowFields::attach(PageViews* views) {
    if (m_views) {
        disconnect(&m_views->rows(), nullptr, this, nullptr);
        disconnect(&m_views->requests(), nullptr, this, nullptr);
    }
    m_views = views;
    m_markStale = true;
    if (!m_views)
        return;
    connect(&m_views->rows(), &RowInputs::rowRevisionChanged, this, &TaskRowFields::refresh);
    connect(&m_views->requests(), &ViewRequests::rowFocusTokenChanged, this, &TaskRowFields::refresh);
}

void TaskRowFields::setTaskID(const QString& id) {
    if (m_taskID == id)
        return;
    m_taskID = id;
    m_markStale = true;
    Q_EMIT taskIDChanged();
    requestChanged();
}

void TaskRowFields::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
    requestChanged();
}

void TaskRowFields::setShowProject(bool on) {
    if (m_showProject == on)
        return;
    m_showProject = on;
    Q_EMIT showProjectChanged();
    requestChanged();
}

void TaskRowFields::setBoardCard(bool on) {
    if (m_boardCard == on)
        return;
    m_boardCard = on;
    Q_EMIT boardCardChanged();
    requestChanged();
}

void TaskRowFields::setCalendarRail(bool on) {
    if (m_calendarRail == on)
        return;
    m_calendarRail = on;
    Q_EMIT calendarRailChanged();
    requestChanged();
}

void TaskRowFields::requestChanged() {
    // Nothing read the old input: no binding waits for a new one.
    if (m_stale)
        return;
    // A row at rest (its page left, its cell pooled) hears of it when it
    // shows: told now, its bindings would run for a row no one sees.
    if (m_resting) {
        m_missed = true;
        return;
    }
    // Told while telling: the next read works it out (no group is known to
    // stay the same).
    if (m_telling) {
        m_stale = true;
        tell(kAllGroups);
        return;
    }
    tell(take(make()));
}

const TaskRowInput& TaskRowFields::in() const {
    if (m_stale) {
        auto* self = const_cast<TaskRowFields*>(this);
        self->take(self->make());
    }
    return m_input;
}

TaskRowInput TaskRowFields::make() {
    // The selection moving onto or off the task changes only its own mark.
    if (m_markStale) {
        m_markStale = false;
        disconnect(m_markConnection);
        RowMark* mark = m_views && !m_taskID.isEmpty() ? m_views->selection().rowMark(m_taskID) : nullptr;
        if (mark)
            m_markConnection = connect(mark, &RowMark::currentChanged, this, &TaskRowFields::refresh);
    }
    if (!m_views)
        return {};
    ++m_builds;
    return m_views->rows().rowInputFor(m_taskID, m_showProject, m_title, m_boardCard, m_calendarRail);
}

unsigned TaskRowFields::take(TaskRowInput next) {
    m_stale = false;
    const TaskRowInput& was = m_input;
    const bool titleChanged = m_titleMarkup.isNull() || next.task.content() != was.task.content() ||
                              next.title != was.title;
    unsigned groups = 0;
    const auto mark = [&groups](Group group, bool differs) {
        if (differs)
            groups |= group;
    };
    mark(kText, titleChanged);
    mark(kPriority, next.task.priority() != was.task.priority());
    mark(kChild, next.child() != was.child());
    mark(kDone, next.done != was.done || next.completed() != was.completed());
    mark(kDue, next.dueLabel != was.dueLabel || next.overdue != was.overdue || next.recurs() != was.recurs());
    mark(kProject, next.projectName != was.projectName || next.projectColor != was.projectColor);
    mark(kCard, next.cardState != was.cardState || next.note != was.note || next.subtaskCount != was.subtaskCount ||
                    next.task.labels() != was.task.labels());
    mark(kMark, next.marked != was.marked || next.selecting != was.selecting || next.current != was.current ||
                    next.focusToken != was.focusToken);
    mark(kEditing, next.editing != was.editing);
    mark(kFace, next.face != was.face || next.appearance != was.appearance || next.attention != was.attention ||
                    next.withOrlo != was.withOrlo || next.awaitingConnection != was.awaitingConnection);
    mark(kLanding, next.landing != was.landing);
    mark(kReorderable, next.reorderable != was.reorderable);
    m_input = std::move(next);
    if (titleChanged) {
        const QString shown = m_input.shownTitle();
        m_titleMarkup = cachedRichText(shown);
        m_titleHasMarkup = hasInlineMarkup(shown, m_titleMarkup);
    }
    // Struck through on a done list line (never on a card), as part of the
    // text; a title with nothing to style is laid out as plain text.
    const bool struck = m_input.done && !m_input.boardCard;
    const bool styled = struck || m_titleHasMarkup;
    QString titleText = !styled ? m_input.shownTitle()
                        : struck ? QStringLiteral("<s>") + m_titleMarkup + QStringLiteral("</s>")
                                 : m_titleMarkup;
    mark(kText, styled != m_titleStyled || titleText != m_titleText);
    m_titleStyled = styled;
    m_titleText = std::move(titleText);
    QString summary = m_input.summary();
    mark(kSummary, summary != m_summary);
    m_summary = std::move(summary);
    const bool takesBack = !m_input.done && m_input.face.has_value();
    RowBoxAccessibility box =
        rowBoxAccessibility(m_input.contentText(), m_input.done,
                            m_input.appearance == CompletionAppearance::waiting, m_input.face.has_value(), takesBack);
    mark(kBox, takesBack != m_boxTakesBack || box.label != m_box.label || box.value != m_box.value ||
                   box.action != m_box.action || box.actionName != m_box.actionName);
    m_boxTakesBack = takesBack;
    m_box = std::move(box);
    return groups;
}

void TaskRowFields::tell(unsigned groups) {
    if (groups == 0)
        return;
    const QPointer<TaskRowFields> alive(this);
    const bool wasTelling = std::exchange(m_telling, true);
    const auto notice = [&](Group group, void (TaskRowFields::*signal)()) {
        if (alive && (groups & group))
            Q_EMIT(this->*signal)();
    };
    // What places the title (the trailing label beside it, the line's
    // height) before the title itself: the title is laid out once, at its
    // new width. On a list line whose text changes too (a line reused for
    // another task), the title laid out again at its new width would be
    // laid out in vain: it reads empty (laid out as nothing) until its
    // place is settled. A card's title has no label beside it.
    const bool titleWaits = !m_boardCard && (groups & kText) && (groups & (kDue | kProject));
    const bool titleWaited = std::exchange(m_titleWaits, m_titleWaits || titleWaits);
    if (titleWaits && !titleWaited)
        Q_EMIT titleTextChanged();
    notice(kChild, &TaskRowFields::childChanged);
    notice(kDue, &TaskRowFields::dueChanged);
    notice(kProject, &TaskRowFields::projectChanged);
    if (!alive)
        return;
    m_titleWaits = titleWaited;
    notice(kEditing, &TaskRowFields::editingChanged);
    notice(kDone, &TaskRowFields::doneChanged);
    notice(kPriority, &TaskRowFields::priorityChanged);
    notice(kFace, &TaskRowFields::faceChanged);
    notice(kMark, &TaskRowFields::markChanged);
    notice(kCard, &TaskRowFields::cardChanged);
    notice(kLanding, &TaskRowFields::landingChanged);
    notice(kReorderable, &TaskRowFields::reorderableChanged);
    notice(kBox, &TaskRowFields::boxChanged);
    notice(kText, &TaskRowFields::textChanged);
    if (alive && (groups & kText) && !m_titleWaits)
        Q_EMIT titleTextChanged();
    notice(kSummary, &TaskRowFields::summaryChanged);
    if (alive)
        Q_EMIT changed();
    if (!alive)
        return;
    m_telling = wasTelling;
    if (!m_telling && std::exchange(m_refreshAgain, false))
        refresh();
}

void TaskRowFields::setResting(bool resting) {
    if (m_resting == resting)
        return;
    m_resting = resting;
    Q_EMIT restingChanged();
    // Shown again: what it missed (its task's changes, a new request) is
    // told by the groups that differ.
    if (!resting && std::exchange(m_missed, false))
        refresh();
}

void TaskRowFields::refresh() {
    if (m_resting) {
        m_missed = true;
        return;
    }
    // A change that comes while the last one is still being told (a binding's
    // write moved the keyboard, which saved what was typed) is told after it:
    // told inside, it would run that binding again within its own write.
    if (m_telling) {
        m_refreshAgain = true;
        return;
    }
    // Unread or already stale: the next read works it out.
    if (m_stale)
        return;
    TaskRowInput next = make();
    if (next == m_input)
        return;
    // Something outside the groups (the order key) differs: `changed` alone.
    tell(take(std::move(next)) | kChangedOnly);
}

}  // namespace qiro
