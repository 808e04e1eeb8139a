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

TaskRowFields::TaskRowFields(QObject* parent) : QObject(parent) {}

TaskRowFields::~TaskRowFields() = default;

PageViews* TaskRowFields::views() const {
    return m_views;
}

void TaskRowFields::setViews(PageViews* views) {
    if (m_views == views && views)
        return;
    attach(views);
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
    requestChanged();
}

void TaskRowFields::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    requestChanged();
}

void TaskRowFields::setShowProject(bool on) {
    if (m_showProject == on)
        return;
    m_showProject = on;
    requestChanged();
}

void TaskRowFields::setBoardCard(bool on) {
    if (m_boardCard == on)
        return;
    m_boardCard = on;
    requestChanged();
}

void TaskRowFields::setCalendarRail(bool on) {
    if (m_calendarRail == on)
        return;
    m_calendarRail = on;
    requestChanged();
}

void TaskRowFields::requestChanged() {
    const bool wasRead = !m_stale;
    m_stale = true;
    // Nothing read the old input: no binding waits for a new one.
    if (!wasRead)
        return;
    // A row at rest (its page left, its cell pooled) hears of it when it
    // shows: told now, all its bindings would run for a row no one sees.
    if (m_resting) {
        m_requestMissed = true;
        return;
    }
    Q_EMIT changed();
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

void TaskRowFields::take(TaskRowInput next) {
    m_stale = false;
    const bool titleChanged = m_titleMarkup.isNull() || next.shownTitle() != m_input.shownTitle();
    m_input = std::move(next);
    if (titleChanged) {
        const QString shown = m_input.shownTitle();
        m_titleMarkup = cachedRichText(shown);
        m_titleHasMarkup = hasInlineMarkup(shown, m_titleMarkup);
    }
    m_summary = m_input.summary();
}

void TaskRowFields::setResting(bool resting) {
    if (m_resting == resting)
        return;
    m_resting = resting;
    Q_EMIT restingChanged();
    if (resting)
        return;
    // A new request held back: the bindings read the input afresh.
    if (std::exchange(m_requestMissed, false)) {
        m_missed = false;
        m_stale = true;
        Q_EMIT changed();
        return;
    }
    if (std::exchange(m_missed, false))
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
    take(std::move(next));
    const QPointer<TaskRowFields> alive(this);
    m_telling = true;
    Q_EMIT changed();
    if (!alive)
        return;
    m_telling = false;
    if (std::exchange(m_refreshAgain, false))
        refresh();
}

}  // namespace qiro
