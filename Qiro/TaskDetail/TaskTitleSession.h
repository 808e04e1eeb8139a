#pragma once
// The state of one title editor (TaskTitleEditor.qml), in a task row or in
// the side pane: the line being typed, its literal ranges (the title's own
// words, never read as fields), the task as it stood when the edit began and
// whether Escape cancelled it for good.
//
// Begin (focus or typing) takes the baseline from the store and marks the
// task as edited here (the task detail's agent-editing marks); commit (focus lost,
// Return, the view going away) applies the line as one "Edit title" step;
// Escape restores the baseline. In the pane form the typed title is written
// to the task while typing, coalesced: one write after a short idle pause,
// not one per keystroke. While no edit runs the session follows the stored
// title.
//
// QML makes it (TaskTitleEditor.qml) over the store, the task detail (the
// editing mark and the hand-off edit), the page edits (the "Edit title" step)
// and `delays` (the pane's idle write); it follows and writes nothing until
// all are set. Main thread only.

#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Delays;
class PageEdits;
class Store;
class TaskDetail;

class TaskTitleSession : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageEdits/PageEdits.h")
    Q_MOC_INCLUDE("Qiro/Platform/Delays.h")
    Q_MOC_INCLUDE("Qiro/TaskDetail/TaskDetail.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(qiro::TaskDetail* taskDetail READ taskDetail WRITE setTaskDetail NOTIFY taskDetailChanged)
    Q_PROPERTY(qiro::PageEdits* pageEdits READ pageEdits WRITE setPageEdits NOTIFY pageEditsChanged)
    Q_PROPERTY(qiro::Delays* delays READ delays WRITE setDelays NOTIFY delaysChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)
    Q_PROPERTY(bool pane READ pane WRITE setPane NOTIFY paneChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QVariantList literal READ literalVariant WRITE setLiteralVariant NOTIFY literalChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY baselineChanged)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY cancelledChanged)
    // A title longer than text::kShownTextLimit characters (pasted or
    // imported whole) is not edited here: the editor shows `shownText`, its
    // beginning, and nothing it does writes the title.
    Q_PROPERTY(bool tooLong READ tooLong NOTIFY textChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY textChanged)
    // The task's project and its id as text, for the input's field context.
    Q_PROPERTY(QString projectID READ projectID NOTIFY taskChanged)

public:
    // The pause after the last keystroke before the pane form writes the title.
    static constexpr double kIdleWriteSeconds = 0.5;

    explicit TaskTitleSession(QObject* parent = nullptr);
    ~TaskTitleSession() override;

    Store* store() const;
    void setStore(Store* store);
    TaskDetail* taskDetail() const;
    void setTaskDetail(TaskDetail* detail);
    PageEdits* pageEdits() const;
    void setPageEdits(PageEdits* pageEdits);
    Delays* delays() const;
    void setDelays(Delays* delays);
    const std::optional<QUuid>& taskID() const { return m_taskID; }
    QString taskIDText() const;
    void setTaskIDText(const QString& id);
    bool pane() const { return m_pane; }
    void setPane(bool pane);
    const QString& text() const { return m_text; }
    bool tooLong() const { return m_tooLong; }
    QString shownText() const;
    const QList<TextRange>& literal() const { return m_literal; }
    void setLiteral(const QList<TextRange>& literal);
    QVariantList literalVariant() const;
    void setLiteralVariant(const QVariantList& literal);
    bool editing() const { return m_baseline.has_value(); }
    const std::optional<TaskItem>& baseline() const { return m_baseline; }
    bool cancelled() const { return m_cancelled; }
    QString projectID() const;

    Q_INVOKABLE void begin();
    // The input wrote a new line.
    Q_INVOKABLE void edit(const QString& line);
    // Focus gained begins, focus lost commits.
    Q_INVOKABLE void focusChanged(bool focused);
    Q_INVOKABLE void commit();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void storeChanged();
    void taskDetailChanged();
    void pageEditsChanged();
    void delaysChanged();
    void taskIDChanged();
    void paneChanged();
    void textChanged();
    void literalChanged();
    void baselineChanged();
    void cancelledChanged();
    void taskChanged();

private:
    // All features are set.
    bool ready() const;
    // A running edit is committed before a feature changes; the session then
    // follows the store it has, once it has all.
    template <typename T>
    void setFeature(QPointer<T>& slot, T* value, void (TaskTitleSession::*changed)());
    void reset(const QString& title);
    void setText(const QString& text);
    void followStore();
    void endEditing();
    void writeTitle();

    QPointer<Store> m_store;
    QPointer<TaskDetail> m_detail;
    QPointer<PageEdits> m_pageEdits;
    QPointer<Delays> m_delays;
    QMetaObject::Connection m_storeWatch;
    std::optional<QUuid> m_taskID;
    bool m_pane = false;
    QString m_text;
    bool m_tooLong = false;
    QList<TextRange> m_literal;
    std::optional<TaskItem> m_baseline;
    bool m_cancelled = false;
    bool m_marked = false;
    QString m_lastTitle;  // the stored title last seen
    ScheduledJob m_writeJob;
};

}  // namespace qiro
