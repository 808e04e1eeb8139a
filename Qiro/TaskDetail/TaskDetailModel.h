#pragma once
// What the task detail view (TaskDetailView.qml) shows of one task, read from
// the store and the features QML hands it, and the detail's own operations: the
// unsaved subtask line kept in the task's detail draft, the subtask request,
// the subtask list with its done count, the record entries, the brief's
// templates named in the description.
//
// The lists are worked out again after every store change and after the
// pending completions, the hand-off drafts, the task chat and the
// conversation's archive change; QML reads them as plain lists, the record
// as a list model whose entries are made as they come into view.
//
// QML makes it (TaskDetailView.qml) over the store, completion, the row
// inputs (the hand-off state), the task detail, the conversation state, the
// field edits (the subtask draft), the selection (the subtask request), the
// page edits (adding a subtask) and the side pane (a brief's template); it
// shows no task until all are set. Main thread only.

#include "Qiro/TaskDetail/RecordEntryList.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Completion;
class FieldEdits;
class PageEdits;
class RowInputs;
class Selection;
class SidePane;
class Store;
class TalkState;
class TaskDetail;

class TaskDetailModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Completion/Completion.h")
    Q_MOC_INCLUDE("Qiro/FieldEdits/FieldEdits.h")
    Q_MOC_INCLUDE("Qiro/PageEdits/PageEdits.h")
    Q_MOC_INCLUDE("Qiro/Rows/RowInputs.h")
    Q_MOC_INCLUDE("Qiro/Selection/Selection.h")
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkState.h")
    Q_MOC_INCLUDE("Qiro/TaskDetail/TaskDetail.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(qiro::Completion* completion READ completion WRITE setCompletion NOTIFY completionChanged)
    Q_PROPERTY(qiro::RowInputs* rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(qiro::TaskDetail* taskDetail READ taskDetail WRITE setTaskDetail NOTIFY taskDetailChanged)
    Q_PROPERTY(qiro::TalkState* talk READ talk WRITE setTalk NOTIFY talkChanged)
    Q_PROPERTY(qiro::FieldEdits* fieldEdits READ fieldEdits WRITE setFieldEdits NOTIFY fieldEditsChanged)
    Q_PROPERTY(qiro::Selection* selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(qiro::PageEdits* pageEdits READ pageEdits WRITE setPageEdits NOTIFY pageEditsChanged)
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane WRITE setSidePane NOTIFY sidePaneChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString projectID READ projectID NOTIFY changed)
    Q_PROPERTY(QString projectName READ projectName NOTIFY changed)
    Q_PROPERTY(QString projectColor READ projectColor NOTIFY changed)
    Q_PROPERTY(QString sectionName READ sectionName NOTIFY changed)
    Q_PROPERTY(QString parentID READ parentID NOTIFY changed)
    Q_PROPERTY(QString parentTitle READ parentTitle NOTIFY changed)
    Q_PROPERTY(bool hasNoteBlock READ hasNoteBlock NOTIFY changed)
    // [{id, title, done, dueText}] in child order.
    Q_PROPERTY(QVariantList subtasks READ subtasks NOTIFY subtasksChanged)
    // "Subtasks", or "Subtasks", two spaces and completed/total.
    Q_PROPERTY(QString subtaskHeader READ subtaskHeader NOTIFY changed)
    // One row per comment, role `entryData`: {id, agent, header, body (styled), plain, rich, hasBody,
    //   draft, hasDraft, hasLearned, draftTo, confirms, hasReceipt, receiptSources [{number, title, site,
    //   url}], hasAnswer, latestAnswer, hasProposal, proposal (instructionProposalCard), hasUndo, canUndo}.
    Q_PROPERTY(QAbstractItemModel* comments READ comments CONSTANT)
    Q_PROPERTY(bool recordHeadingShown READ recordHeadingShown NOTIFY changed)
    Q_PROPERTY(QStringList templates READ templates NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    Q_PROPERTY(QString newSubtask READ newSubtask WRITE setNewSubtask NOTIFY newSubtaskChanged)
    Q_PROPERTY(bool addingSubtask READ addingSubtask WRITE setAddingSubtask NOTIFY addingSubtaskChanged)

public:
    explicit TaskDetailModel(QObject* parent = nullptr);
    ~TaskDetailModel() override;

    Store* store() const;
    void setStore(Store* store);
    Completion* completion() const;
    void setCompletion(Completion* completion);
    RowInputs* rows() const;
    void setRows(RowInputs* rows);
    TaskDetail* taskDetail() const;
    void setTaskDetail(TaskDetail* taskDetail);
    TalkState* talk() const;
    void setTalk(TalkState* talk);
    FieldEdits* fieldEdits() const;
    void setFieldEdits(FieldEdits* fieldEdits);
    Selection* selection() const;
    void setSelection(Selection* selection);
    PageEdits* pageEdits() const;
    void setPageEdits(PageEdits* pageEdits);
    SidePane* sidePane() const;
    void setSidePane(SidePane* sidePane);
    QString taskIDText() const;
    void setTaskIDText(const QString& id);

    bool exists() const { return m_exists; }
    const QString& title() const { return m_title; }
    const QString& projectID() const { return m_projectID; }
    const QString& projectName() const { return m_projectName; }
    const QString& projectColor() const { return m_projectColor; }
    const QString& sectionName() const { return m_sectionName; }
    const QString& parentID() const { return m_parentID; }
    const QString& parentTitle() const { return m_parentTitle; }
    bool hasNoteBlock() const { return m_hasNoteBlock; }
    const QVariantList& subtasks() const { return m_subtasks; }
    const QString& subtaskHeader() const { return m_subtaskHeader; }
    RecordEntryList* comments() const { return m_comments; }
    bool recordHeadingShown() const { return m_comments->rowCount() > 0 || m_hasRecord; }
    const QStringList& templates() const { return m_templates; }
    const QStringList& suggestions() const { return m_suggestions; }
    bool reading() const { return m_reading; }
    const QString& newSubtask() const { return m_newSubtask; }
    void setNewSubtask(const QString& text);
    bool addingSubtask() const { return m_addingSubtask; }
    void setAddingSubtask(bool adding);

    // What the first detail would otherwise do while it opens, done ahead at
    // idle: the quick-add reader compiles its patterns, the record's time
    // texts load their formats. Reads only; any model will do.
    Q_INVOKABLE void prepareAhead() const;

    // Appearing: the unsaved subtask line from the draft.
    Q_INVOKABLE void loadFromStore();
    // Takes a subtask request for this task; true when it did (the view then
    // focuses the add field).
    Q_INVOKABLE bool takeSubtaskEditRequest();
    // Keeps the unsaved subtask line in the task's detail draft.
    Q_INVOKABLE void saveDraft();
    // Return in the add field: one "Add subtask" step; the line is emptied.
    Q_INVOKABLE void submitNewSubtask();

    // Template links: the description as StyledText with each mentioned
    // template title linked ("kiv-template:" + percent-encoded title).
    Q_INVOKABLE QString linkedDescription(const QString& description) const;
    Q_INVOKABLE bool mentionsTemplate(const QString& description) const;
    // Trimmed of spaces and tabs, the text ends with "template" in any case.
    Q_INVOKABLE static bool endsWithTemplateWord(const QString& description);
    Q_INVOKABLE static QString insertTemplate(const QString& description, const QString& title);
    // A "kiv-template:" link opens the brief at its template, in the app;
    // true when the link was one.
    Q_INVOKABLE bool openTemplateLink(const QString& url);
    static QString templateLink(const QString& title);

Q_SIGNALS:
    void storeChanged();
    void completionChanged();
    void rowsChanged();
    void taskDetailChanged();
    void talkChanged();
    void fieldEditsChanged();
    void selectionChanged();
    void pageEditsChanged();
    void sidePaneChanged();
    void taskIDChanged();
    void changed();
    // Only when the rows differ: a new list rebuilds every row view.
    void subtasksChanged();
    void newSubtaskChanged();
    void addingSubtaskChanged();

private:
    // All features are set.
    bool ready() const;
    // Follows the features once all are set, and reads the task again.
    template <typename T>
    void setFeature(QPointer<T>& slot, T* value, void (TaskDetailModel::*changed)());
    // Follows the inputs' changes once every one is set.
    void rewatch();
    void refresh();
    // Store changes arrive in bursts and before every index is final:
    // one refresh on the next turn of the event loop.
    void scheduleRefresh();
    bool m_refreshQueued = false;

    QPointer<Store> m_store;
    QPointer<Completion> m_completion;
    QPointer<RowInputs> m_rows;
    QPointer<TaskDetail> m_detail;
    QPointer<TalkState> m_talk;
    QPointer<FieldEdits> m_fieldEdits;
    QPointer<Selection> m_selection;
    QPointer<PageEdits> m_pageEdits;
    QPointer<SidePane> m_sidePane;
    QList<QMetaObject::Connection> m_watch;
    std::optional<QUuid> m_taskID;
    bool m_exists = false;
    QString m_title;
    QString m_projectID;
    QString m_projectName;
    QString m_projectColor;
    QString m_sectionName;
    QString m_parentID;
    QString m_parentTitle;
    bool m_hasNoteBlock = false;
    QVariantList m_subtasks;
    QString m_subtaskHeader;
    RecordEntryList* m_comments;
    bool m_hasRecord = false;
    QStringList m_templates;
    QStringList m_suggestions;
    bool m_reading = false;
    QString m_newSubtask;
    bool m_addingSubtask = false;
};

}  // namespace qiro
