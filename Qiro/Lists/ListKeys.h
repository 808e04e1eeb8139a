#pragma once
// The list pages' keyboard map: an invisible item a list page places while
// it is shown. While it is in a window it filters that window's key presses
// and either performs a list command (and consumes the key) or lets the key
// go on. Text fields, pop-ups, dialogs and modal windows get their keys first:
// while anything but a task row, the page's list or the window itself has the
// keyboard, every key passes, and so while a dialog sheet, the account menu,
// the capture panel, a connection prompt, the activity or shortcut sheet or a
// delete confirmation is open, whoever has the keyboard. A task row has the keyboard when its RowSurface
// (or the surface's box key item) has it; the surface's responses name the task.
//
// Tab and Shift+Tab keep reading order with each list one stop after its
// header (ListTabStops); a list is entered on a row. A Loader left holding
// the keyboard after what it held went counts as nobody having it.
//
// Modifiers: Ctrl stands for the command key; Meta and Alt combinations pass;
// the keypad flag and Caps Lock are ignored. Main thread only.

#include <QPointer>
#include <QQuickItem>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace qiro {

class AppModel;

class RowSurface;

class ListKeys : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit ListKeys(QQuickItem* parent = nullptr);
    ~ListKeys() override;

    AppModel* model() const;
    void setModel(AppModel* model);

    // What the map does with the key now: true when it is a list command
    // (performed when `perform`), false when it passes.
    bool handleKey(QKeyEvent* event, bool perform);

    enum class Focus { none, row, other };
    // Who has the keyboard: a task row (its id in `rowTask`), nobody in
    // particular (the window, its content or the page's list), or another control.
    Focus focusedRow(QUuid* rowTask = nullptr) const;
    // Focuses the task's row and scrolls it into view; when the list has not
    // built it, asks the page to reveal the task and tries once more a turn later.
    void revealRow(const QUuid& taskID);
    // The surface of the task's visible row in the window, none when not built.
    RowSurface* findRow(const QUuid& taskID) const;

Q_SIGNALS:
    void modelChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool focusRow(const QUuid& taskID);
    // Gives a Tab stop the keyboard; a list takes it on a row.
    void enterStop(QQuickItem* to, bool forward);
    void install(QQuickWindow* window);

    QPointer<AppModel> m_model;
    QPointer<QQuickWindow> m_window;
};

}  // namespace qiro
