#pragma once
// Everything a task row draws, gathered once by RowInputs::rowInput: the list
// models keep one per row and tell a row to redraw only when its input
// changed (`operator==` compares every field but the order key, which no row
// draws). QML reads the fields as a value type. Main thread only (built
// there; a plain value afterwards).

#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroDesign/Marks/RobotGlyph.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

// How a board card is filled.
enum class BoardCardState { yours, working, needsYou, waiting, done };
// The box's look while Kiv has the task.
enum class CompletionAppearance { plain, queued, working, waiting, needsYou, stuck };
// The order key a page reorders by.
enum class RowOrderKey { childOrder, dayOrder };

QString rawValue(BoardCardState state);
QString rawValue(CompletionAppearance appearance);

class TaskRowInput {
    Q_GADGET
    QML_VALUE_TYPE(taskRowInput)
    // The task, as the row needs it.
    Q_PROPERTY(QString taskID READ taskIDText)
    Q_PROPERTY(QString content READ contentText)
    Q_PROPERTY(QString shownTitle READ shownTitle)
    Q_PROPERTY(int priority READ priorityNumber)
    Q_PROPERTY(bool child READ child)
    Q_PROPERTY(bool completed READ completed)
    Q_PROPERTY(bool recurs READ recurs)
    Q_PROPERTY(QStringList labels READ labels)
    Q_PROPERTY(bool showProject MEMBER showProject)
    Q_PROPERTY(bool calendarRail MEMBER calendarRail)
    Q_PROPERTY(bool boardCard MEMBER boardCard)
    Q_PROPERTY(QString cardState READ cardStateName)
    Q_PROPERTY(QString note READ noteText)
    Q_PROPERTY(QString subtasks READ subtasksText)
    Q_PROPERTY(bool marked MEMBER marked)
    Q_PROPERTY(bool selecting MEMBER selecting)
    Q_PROPERTY(bool current MEMBER current)
    Q_PROPERTY(bool editing MEMBER editing)
    Q_PROPERTY(bool done MEMBER done)
    // "" for no face, else the face's case name.
    Q_PROPERTY(QString face READ faceName)
    Q_PROPERTY(QString appearance READ appearanceName)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(bool withOrlo MEMBER withOrlo)
    Q_PROPERTY(QString landing READ landingText)
    Q_PROPERTY(QString projectName READ projectNameText)
    Q_PROPERTY(bool hasProjectColor READ hasProjectColor)
    Q_PROPERTY(QString projectColor READ projectColorName)
    Q_PROPERTY(QString dueLabel READ dueLabelText)
    Q_PROPERTY(bool overdue MEMBER overdue)
    Q_PROPERTY(bool reorderable MEMBER reorderable)
    Q_PROPERTY(bool awaitingConnection MEMBER awaitingConnection)
    Q_PROPERTY(int focusToken MEMBER focusToken)
    // The spoken label: the title, ". ", then the row summary.
    Q_PROPERTY(QString summary READ summary)

public:
    TaskItem task;
    std::optional<QString> title;
    bool showProject = false;
    bool calendarRail = false;
    bool boardCard = false;
    BoardCardState cardState = BoardCardState::yours;
    std::optional<QString> note;
    std::optional<QString> subtaskCount;
    RowOrderKey orderKey = RowOrderKey::childOrder;
    bool marked = false;
    bool selecting = false;
    bool current = false;
    bool editing = false;
    bool done = false;
    std::optional<RobotFace> face;
    CompletionAppearance appearance = CompletionAppearance::plain;
    bool attention = false;
    bool withOrlo = false;
    std::optional<QUuid> landing;
    std::optional<QString> projectName;
    std::optional<ProjectColor> projectColor;
    std::optional<QString> dueLabel;
    bool overdue = false;
    bool reorderable = false;
    bool awaitingConnection = false;
    int focusToken = 0;

    QString taskIDText() const;
    // What the row lays out of the title: at most its first
    // text::kShownTextLimit characters, however long the stored title is.
    QString contentText() const;
    QString shownTitle() const;
    int priorityNumber() const { return int(task.priority()); }
    bool child() const { return task.parentID().has_value(); }
    bool completed() const { return task.isCompleted(); }
    bool recurs() const { return task.due() && task.due()->isRecurring; }
    QStringList labels() const { return task.labels(); }
    QString cardStateName() const { return rawValue(cardState); }
    QString noteText() const { return note.value_or(QString()); }
    QString subtasksText() const { return subtaskCount.value_or(QString()); }
    QString faceName() const;
    QString appearanceName() const { return rawValue(appearance); }
    QString landingText() const;
    QString projectNameText() const { return projectName.value_or(QString()); }
    bool hasProjectColor() const { return projectColor.has_value(); }
    QString projectColorName() const;
    QString dueLabelText() const { return dueLabel.value_or(QString()); }
    QString summary() const;

    friend bool operator==(const TaskRowInput& a, const TaskRowInput& b);
};

}  // namespace qiro
