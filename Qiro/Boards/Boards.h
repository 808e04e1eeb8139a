#pragma once
// The board's drags and the section headers: the card being dragged and where
// it would land (with one open/closed mark per board position), the section
// being dragged by its header, the header menu's edits (rename, delete, move
// up or down, collapse; each edit one named Undo step), and what a card shows
// besides its title (the detail line, the subtasks the page lists).
//
// Used by the board views (qml/boards/*) and the task row's drag as
// `AppModel.boards`; in C++ by the board's column model and drop rules, the
// list pages' section drop and the sidebar's task drop (the dragged card).
// Its edits are Undo steps of `UndoToasts`; a deleted section's tasks leave
// the selection through `Selection`. Which tasks have a hand-off draft it reads
// of the drafts it is handed; which tasks the page shows, of the page list.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store, the undo object and the selection outlive it.

#include "Qiro/Boards/BoardLanding.h"
#include "Qiro/Roles/BoardDrag.h"
#include "Qiro/Boards/BoardLandingMark.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace qiro {

class CompletionHandoffs;
class CurrentPageTasks;

class Selection;
class Store;
class UndoToasts;

class Boards final : public QObject, public BoardDrag {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // The card being dragged; "" when no drag runs. Rows set it as a drag starts and ends.
    Q_PROPERTY(QString draggedBoardTask READ draggedBoardTaskText WRITE setDraggedBoardTaskText NOTIFY
                   draggedBoardTaskChanged)

public:
    // `drafts`: a task with a hand-off draft keeps its card's subtasks closed;
    // `page`: a card lists the subtasks the current page shows.
    Boards(Store& store, UndoToasts& undo, Selection& selection, const CompletionHandoffs& drafts,
           const CurrentPageTasks& page, QObject* parent);

    // MARK: The card drag and its landing

    // The task being dragged onto a section or column; none when no drag runs.
    const std::optional<QUuid>& draggedBoardTask() const override { return m_draggedBoardTask; }
    // The end of a drag (none) also ends its landing.
    void setDraggedBoardTask(const std::optional<QUuid>& taskID) override;
    // Where a dragged card would land; none while nothing is proposed.
    const std::optional<BoardLanding>& boardLanding() const { return m_boardLanding; }
    // Notifies and flips the two marks concerned only when the landing changes.
    void setBoardLanding(const std::optional<BoardLanding>& landing);
    // The one mark of a board position, made on first request and kept.
    BoardLandingMark* landingMark(const QUuid& section, std::int64_t index);
    Q_INVOKABLE qiro::BoardLandingMark* landingMark(const QString& section, int index);
    const QHash<BoardLanding, BoardLandingMark*>& landingMarks() const { return m_landingMarks; }

    // MARK: Section headers

    // The section whose header is being dragged; cleared only by a successful drop.
    const std::optional<QUuid>& draggedSection() const { return m_draggedSection; }
    // Whether "Move section up" (-1) or "Move section down" (+1) applies.
    Q_INVOKABLE bool canMoveSection(const QString& sectionID, int delta) const;
    // Moves among the project's unarchived sections ("Move section").
    Q_INVOKABLE void moveSectionBy(const QString& sectionID, int delta);
    // A header drag began: the placeholder and archived sections start a drag nobody accepts.
    Q_INVOKABLE void beginSectionDrag(const QString& sectionID);
    Q_INVOKABLE bool acceptsSectionDrop(const QString& targetID) const;
    // The dragged section takes the target's place ("Move section").
    Q_INVOKABLE bool dropSectionOnto(const QString& targetID);
    Q_INVOKABLE void renameSection(const QString& sectionID, const QString& name);
    Q_INVOKABLE void deleteSection(const QString& sectionID, bool withTasks);
    // The collapse chevron: written at once, no Undo step.
    Q_INVOKABLE void toggleSectionCollapsed(const QString& sectionID);
    // Each one named Undo step (none when the store did not change); a
    // deletion shows its toast and drops the ids that went from the selection.
    void deleteSection(const QUuid& sectionID, bool withTasks);
    void renameSection(const QUuid& sectionID, const QString& name);
    void moveSection(const QUuid& sectionID, qsizetype position);

    // MARK: Cards

    // The selected card's line: "Priority 2 · Work · home, errand · tomorrow 6pm".
    Q_INVOKABLE QString boardCardDetail(const QString& taskID) const;
    // The card's subtasks the page shows, in child order (none while collapsed or handed off).
    Q_INVOKABLE QStringList boardCardSubtasks(const QString& taskID) const;

Q_SIGNALS:
    void draggedBoardTaskChanged();
    // The landing moved (the board's columns follow it).
    void boardLandingChanged();

private:
    QString draggedBoardTaskText() const;
    void setDraggedBoardTaskText(const QString& text);
    void setDraggedSection(const std::optional<QUuid>& sectionID);
    // Closes the mark of `from` and opens the one of `to`; marks not made yet are skipped.
    void moveLandingMark(const std::optional<BoardLanding>& from, const std::optional<BoardLanding>& to);

    Store& m_store;
    UndoToasts& m_undo;
    Selection& m_selection;
    const CompletionHandoffs& m_drafts;
    const CurrentPageTasks& m_page;
    std::optional<QUuid> m_draggedBoardTask;
    std::optional<QUuid> m_draggedSection;
    std::optional<BoardLanding> m_boardLanding;
    QHash<BoardLanding, BoardLandingMark*> m_landingMarks;
};

}  // namespace qiro
