#pragma once
// The application's undo manager: a stack of named steps, each a group of
// actions that undo one change, and a redo stack of the steps undone.
//
// Groups are explicit (nothing groups by event): a caller opens a group,
// registers one or more actions, names it and closes it; closing a top-level
// group with actions makes it one step. Groups nest; an inner group's actions
// join its outer group. A registration outside any group gets a group of its
// own.
//
// Undo runs the newest step's actions, newest first, while `isUndoing`; what
// they register meanwhile is collected into one step that goes onto the redo
// stack, under the undone step's name unless a handler names it anew. Redo
// does the same the other way round while `isRedoing`, onto the undo stack. A
// registration outside both clears the redo stack. A step whose actions
// register nothing leaves no inverse behind (it cannot be redone).
//
// At most `levelsOfUndo` steps are kept on each stack (100 by default; 0 means
// no limit); the oldest goes first. Every step keeps whole rows of data, so an
// unbounded stack would keep every deleted project for the life of the process.
//
// Signals: didCloseUndoGroup on every call of endUndoGrouping, didUndo and
// didRedo after a step ran, stacksChanged whenever a read-out below may differ.
//
// Threading: main thread only. Not re-entrant: undo() or redo() from inside a
// running step is refused.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>
#include <vector>

namespace qiro {

class UndoManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application model owns the undo manager.")

    Q_PROPERTY(bool canUndo READ canUndo NOTIFY stacksChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY stacksChanged)
    Q_PROPERTY(QString undoActionName READ undoActionName NOTIFY stacksChanged)
    Q_PROPERTY(QString redoActionName READ redoActionName NOTIFY stacksChanged)
    Q_PROPERTY(QString undoMenuTitle READ undoMenuTitle NOTIFY stacksChanged)
    Q_PROPERTY(QString redoMenuTitle READ redoMenuTitle NOTIFY stacksChanged)

public:
    using Action = std::function<void()>;
    static constexpr int kDefaultLevels = 100;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // MARK: Groups and registration

    void beginUndoGrouping();
    // Closes the innermost open group; nothing (logged) when none is open.
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(m_open.size()); }

    // Adds an action to the innermost open group.
    void registerUndo(Action action);
    // Names the step being built (the outermost open group), or else the newest
    // step of the stack the next registration would go to.
    void setActionName(const QString& name);

    // MARK: Undo and redo

    bool isUndoing() const { return m_mode == Mode::undoing; }
    bool isRedoing() const { return m_mode == Mode::redoing; }
    bool canUndo() const;
    bool canRedo() const { return !m_redo.empty(); }
    // Closes a single open top-level group first (as a menu command does),
    // then runs the newest step. Nothing when there is none.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    void removeAllActions();

    // MARK: Read-outs

    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo " followed by the action name; "Undo" without a name.
    QString undoMenuTitle() const;
    QString redoMenuTitle() const;
    int undoCount() const { return static_cast<int>(m_undo.size()); }
    // A number naming the newest undo step (0: none); every step pushed gets a
    // new one, so a view can tell whether its own step is still the newest.
    quint64 topUndoStep() const { return m_undo.empty() ? 0 : m_undo.back().serial; }
    int redoCount() const { return static_cast<int>(m_redo.size()); }
    int levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(int levels);

Q_SIGNALS:
    void didCloseUndoGroup();
    void didUndo();
    void didRedo();
    void stacksChanged();

private:
    enum class Mode { normal, undoing, redoing };
    struct Step {
        QString name;
        std::vector<Action> actions;
        quint64 serial = 0;
    };

    // Runs the newest step of `from` while in `mode`, collecting its inverse onto `to`.
    void runStep(std::deque<Step>& from, std::deque<Step>& to, Mode mode);
    void push(std::deque<Step>& stack, Step step);
    void trim(std::deque<Step>& stack);

    std::vector<Step> m_open;  // open groups, outermost first
    std::deque<Step> m_undo;   // oldest first
    std::deque<Step> m_redo;
    Mode m_mode = Mode::normal;
    int m_levels = kDefaultLevels;
    quint64 m_nextSerial = 1;
};

}  // namespace qiro
