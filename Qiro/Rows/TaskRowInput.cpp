#include "Qiro/Rows/TaskRowInput.h"
#include "Qiro/Base/ProjectColorName.h"

#include "QiroCore/Foundation/Text.h"

#include <QStringBuilder>

namespace qiro {

QString rawValue(BoardCardState state) {
    switch (state) {
    case BoardCardState::yours: return QStringLiteral("yours");
    case BoardCardState::working: return QStringLiteral("working");
    case BoardCardState::needsYou: return QStringLiteral("needsYou");
    case BoardCardState::waiting: return QStringLiteral("waiting");
    case BoardCardState::done: return QStringLiteral("done");
    }
    return {};
}

QString rawValue(CompletionAppearance appearance) {
    switch (appearance) {
    case CompletionAppearance::plain: return QStringLiteral("plain");
    case CompletionAppearance::queued: return QStringLiteral("queued");
    case CompletionAppearance::working: return QStringLiteral("working");
    case CompletionAppearance::waiting: return QStringLiteral("waiting");
    case CompletionAppearance::needsYou: return QStringLiteral("needsYou");
    case CompletionAppearance::stuck: return QStringLiteral("stuck");
    }
    return {};
}

QString TaskRowInput::taskIDText() const {
    return task.id().toString(QUuid::WithoutBraces).toUpper();
}

QString TaskRowInput::faceName() const {
    return face ? rawValue(*face) : QString();
}

QString TaskRowInput::landingText() const {
    return landing ? landing->toString(QUuid::WithoutBraces).toUpper() : QString();
}

QString TaskRowInput::projectColorName() const {
    return projectColor ? qiro::projectColorName(*projectColor) : QString();
}

QString TaskRowInput::contentText() const {
    return text::shownPart(task.content());
}

QString TaskRowInput::shownTitle() const {
    return text::shownPart(title.value_or(task.content()));
}

QString TaskRowInput::summary() const {
    // Built at its exact length: see TextArena.
    const QStringList labelList = task.labels();
    return shownTitle() % QStringLiteral(". Priority ") % QString::number(priorityNumber()) % QStringLiteral(" · ") %
           projectName.value_or(QStringLiteral("Inbox")) % QStringLiteral(" · ") %
           (labelList.isEmpty() ? QStringLiteral("No labels") : labelList.join(QStringLiteral(", "))) %
           QStringLiteral(" · ") % dueLabel.value_or(QStringLiteral("No date"));
}

// The order key is left out: a row draws nothing from it, and it follows the
// destination, so a row of a page being left would be drawn anew for it.
bool operator==(const TaskRowInput& a, const TaskRowInput& b) {
    return a.task == b.task && a.title == b.title && a.showProject == b.showProject &&
           a.calendarRail == b.calendarRail && a.boardCard == b.boardCard && a.cardState == b.cardState &&
           a.note == b.note && a.subtaskCount == b.subtaskCount && a.marked == b.marked &&
           a.selecting == b.selecting && a.current == b.current && a.editing == b.editing && a.done == b.done &&
           a.face == b.face && a.appearance == b.appearance && a.attention == b.attention &&
           a.withOrlo == b.withOrlo && a.landing == b.landing && a.projectName == b.projectName &&
           a.projectColor == b.projectColor && a.dueLabel == b.dueLabel && a.overdue == b.overdue &&
           a.reorderable == b.reorderable && a.awaitingConnection == b.awaitingConnection &&
           a.focusToken == b.focusToken;
}

}  // namespace qiro
