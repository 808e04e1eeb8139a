#pragma once
// What the window's QML reads of the shell and the commands it sends back,
// as the QML singleton `ShellState` (one per engine, made by the shell).
//
// Main thread.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class ShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The store's storage problem, shown at the top of the window while set.
    Q_PROPERTY(QString storageError READ storageError NOTIFY storageErrorChanged)
    // A sentence to show in a dialog while quitting waits: with a "Close"
    // button that keeps Qiro open, or (`quitNoticeAsks`) with "Keep Qiro open"
    // and "Quit anyway".
    Q_PROPERTY(QString quitNotice READ quitNotice NOTIFY quitNoticeChanged)
    Q_PROPERTY(bool quitNoticeAsks READ quitNoticeAsks NOTIFY quitNoticeChanged)
    // The main menu's Undo and Redo items: "Undo " + the step's name, or the
    // focused field's own typing.
    Q_PROPERTY(QString undoTitle READ undoTitle NOTIFY editStateChanged)
    Q_PROPERTY(QString redoTitle READ redoTitle NOTIFY editStateChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY editStateChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY editStateChanged)

public:
    // The window's commands (main menu and shortcuts) besides Quit.
    enum Command {
        Settings,
        CommandBar,
        Search,
        Undo,
        Redo,
        LargerText,
        SmallerText,
        ActualSize,
        EditFields,
        Activity,
        KeyboardShortcuts,
        CheckForUpdates,
        // The fixed pages, also those without a sidebar row (Labels, Completed).
        GoToInbox,
        GoToToday,
        GoToUpcoming,
        GoToLabels,
        GoToCompleted,
    };
    Q_ENUM(Command)

    struct EditState {
        QString undoTitle = QStringLiteral("Undo");
        QString redoTitle = QStringLiteral("Redo");
        bool canUndo = false;
        bool canRedo = false;
    };

    // No default argument on purpose: Qt 6.4 makes singletons with a default
    // constructor itself instead of asking create().
    explicit ShellState(QObject* parent);

    // Makes `state` the engine's singleton. Call before loading QML.
    static void attach(QQmlEngine& engine, ShellState& state);
    static ShellState* create(QQmlEngine* engine, QJSEngine* jsEngine);

    QString storageError() const { return m_storageError; }
    void setStorageError(const QString& text);
    QString quitNotice() const { return m_quitNotice; }
    bool quitNoticeAsks() const { return m_quitNoticeAsks; }
    // An empty text takes the notice away.
    void setQuitNotice(const QString& text, bool asks = false);

    // Ctrl+Q and the menu's Quit.
    Q_INVOKABLE void quit() { Q_EMIT quitRequested(); }
    // The notice closes: "Close", "Keep Qiro open", Escape. Qiro stays open
    // unless the owner chose "Quit anyway" first.
    Q_INVOKABLE void dismissQuitNotice();
    // "Quit anyway": quitting goes ahead with what the notice said.
    Q_INVOKABLE void quitAnyway();

    // Runs a command; one nobody handles does nothing.
    Q_INVOKABLE void run(qiro::ShellState::Command command);
    // Whether the command is there to offer: every one once the shell handles
    // them. Fixed once the window is loaded.
    Q_INVOKABLE bool offers(qiro::ShellState::Command command) const;
    void setCommandHandler(std::function<void(Command)> handler) { m_handler = std::move(handler); }

    // The keyboard-shortcut sheet's groups: {title, lines: [{keys, action}]},
    // without the commands not offered.
    Q_INVOKABLE QVariantList keyboardShortcuts() const;
    // The registered global Quick Add key ("Alt+Space"); empty when none.
    void setQuickAddKey(const QString& key) { m_quickAddKey = key; }


    QString undoTitle() const { return m_edit.undoTitle; }
    QString redoTitle() const { return m_edit.redoTitle; }
    bool canUndo() const { return m_edit.canUndo; }
    bool canRedo() const { return m_edit.canRedo; }
    // Reads the edit state again (the menu does on opening: focus decides it).
    Q_INVOKABLE void refreshEditState();
    void setEditStateSource(std::function<EditState()> source);

Q_SIGNALS:
    void storageErrorChanged();
    void quitNoticeChanged();
    void quitRequested();
    void quitNoticeDismissed();
    void quitConfirmed();
    void editStateChanged();

private:
    QString m_storageError;
    QString m_quitNotice;
    bool m_quitNoticeAsks = false;
    bool m_quitConfirmed = false;
    std::function<void(Command)> m_handler;
    std::function<EditState()> m_editSource;
    EditState m_edit;
    QString m_quickAddKey;
};

}  // namespace qiro
