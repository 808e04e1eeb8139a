#pragma once
// The field line under a task: what it does while resting and while editing.
// At rest the view shows the task's chips (FieldRestModel) and its note;
// `beginEditing` (a click on the chips, or a field edit request for this
// task) opens a FieldLineEditor on the task's field words (or on a draft typed
// over the same words), and the keys and choices act through the invokables
// below: Return saves the line as one "Edit Fields" step, Escape drops it,
// Tab takes the highlighted suggestion, Up and Down move the highlight,
// Ctrl+Down opens the calendar.
//
// The suggestion rows follow the caret: after every change of the editor the
// field at the caret, its rows and the highlighted row are computed again
// into `choices`. Main thread only.

#include "Qiro/FieldEdits/FieldChoicesModel.h"
#include "Qiro/FieldEdits/FieldLineEditor.h"

#include <QDateTime>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace qiro {

class FieldEdits;

class FieldLineModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/FieldEdits/FieldEdits.h")
    QML_ELEMENT

    // Where requests, notes and drafts live: `AppModel.fieldEdits`.
    Q_PROPERTY(qiro::FieldEdits* edits READ edits WRITE setEdits NOTIFY editsChanged)
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY taskIDChanged)
    // The line answers field edit requests only while it is shown.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(qiro::FieldLineEditor* editor READ editor NOTIFY editorChanged)  // null at rest
    Q_PROPERTY(bool editing READ editing NOTIFY editorChanged)
    Q_PROPERTY(QString restNote READ restNote NOTIFY restNoteChanged)  // under the resting chips
    Q_PROPERTY(qiro::FieldChoicesModel* choices READ choices CONSTANT)
    // The calendar pop-over, open while `editor.calendar` names a kind.
    Q_PROPERTY(QDateTime calendarDate READ calendarDate WRITE setCalendarDate NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarTitle READ calendarTitle NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarIncludesTime READ calendarIncludesTime NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarActionTitle READ calendarActionTitle NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarCanUse READ calendarCanUse NOTIFY calendarChanged)
    Q_PROPERTY(QDateTime now READ nowDateTime NOTIFY calendarChanged)

public:
    using Kind = QuickAddToken::Kind;

    explicit FieldLineModel(QObject* parent = nullptr);
    ~FieldLineModel() override;

    FieldEdits* edits() const;
    void setEdits(FieldEdits* edits);
    const QString& taskID() const { return m_taskIDText; }
    void setTaskID(const QString& id);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    FieldLineEditor* editor() const { return m_editor.get(); }
    bool editing() const { return m_editor != nullptr; }
    QString restNote() const;
    FieldChoicesModel* choices() const { return m_choices; }

    // Opens the editor, on one field kind ("" for none).
    Q_INVOKABLE void beginEditing(const QString& kindName = {});
    void beginEditing(const std::optional<Kind>& kind);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();
    // Ends editing without Return: saved, kept as a draft, or nothing.
    Q_INVOKABLE void finish();
    Q_INVOKABLE void takeChoice();
    Q_INVOKABLE void moveHighlight(int step);
    Q_INVOKABLE void perform(int row);
    Q_INVOKABLE void addSubtaskFromLine();
    Q_INVOKABLE void openCalendar();
    void showCalendar(Kind kind);
    Q_INVOKABLE void cancelCalendar();
    Q_INVOKABLE void useCalendarDate();

    QDateTime calendarDate() const;
    void setCalendarDate(const QDateTime& date);
    QString calendarTitle() const;
    bool calendarIncludesTime() const;
    QString calendarActionTitle() const;
    bool calendarCanUse() const;

Q_SIGNALS:
    void editsChanged();
    void taskIDChanged();
    void shownChanged();
    void editorChanged();
    void restNoteChanged();
    void calendarChanged();
    // Start a new subtask in the task's detail view.
    void addSubtask();

private:
    void answerRequest();
    void setEditor(std::unique_ptr<FieldLineEditor> editor);
    std::unique_ptr<FieldLineEditor> takeEditor();
    void refreshChoices();
    QDateTime nowDateTime() const;

    QPointer<FieldEdits> m_edits;
    QList<QMetaObject::Connection> m_modelWatch;
    QString m_taskIDText;
    QUuid m_taskID;
    bool m_shown = true;
    std::unique_ptr<FieldLineEditor> m_editor;
    FieldChoicesModel* m_choices;
    FieldLineEditor::ActiveField m_active;
    Instant m_calendarDate;
};

}  // namespace qiro
