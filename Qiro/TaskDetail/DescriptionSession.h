#pragma once
// The description field of the task detail and what it writes to the store.
//
// While the field has no focus it follows the stored description. While it
// has focus, typing is coalesced: one write after a short idle pause, and at
// once on focus loss, pane switch, the view going away and quit (`flush`).
// Each write compares the store with the text this session last read or
// wrote (`base`):
// - stored unchanged: the typed text is written;
// - changed underneath and the owner typed nothing since: the stored text is
//   taken into the field;
// - both changed: the two edits are merged when they touch different
//   stretches; when they overlap, the "Edit description" step running so far
//   is closed first (so its Undo brings the other writer's text back) and the
//   owner's text is written as the start of a new step.
// Nothing is silently dropped. The edit runs from focus gain to focus loss,
// which registers the "Edit description" Undo step. Main thread only.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class AppModel;

class DescriptionSession : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)

public:
    static constexpr double kIdleWriteSeconds = 0.6;

    explicit DescriptionSession(QObject* parent = nullptr);
    ~DescriptionSession() override;

    AppModel* appModel() const { return m_appModel; }
    void setAppModel(AppModel* model);
    QString taskIDText() const;
    void setTaskIDText(const QString& id);
    const QString& text() const { return m_text; }
    bool focused() const { return m_focused; }
    const QString& base() const { return m_base; }
    bool hasPendingWrite() const { return m_writeJob.isPending(); }

    // A keystroke (or paste, or chip): the field's whole text.
    Q_INVOKABLE void edit(const QString& text);
    // Focus gained begins an edit; lost flushes and ends it.
    Q_INVOKABLE void setFocused(bool focused);
    // Writes what is pending now.
    Q_INVOKABLE void flush();
    // Registers the "Edit description" step of the running edit (after a flush).
    Q_INVOKABLE void finishEdit();
    // The field shows the stored description again (appearing).
    Q_INVOKABLE void loadFromStore();

Q_SIGNALS:
    void appModelChanged();
    void taskIDChanged();
    void textChanged();
    void focusedChanged();

private:
    void setText(const QString& text);
    std::optional<QString> storedDescription() const;
    void write(const QString& text);
    void followStore();

    QPointer<AppModel> m_appModel;
    QMetaObject::Connection m_storeWatch;
    std::optional<QUuid> m_taskID;
    QString m_text;
    QString m_base;  // the description this session last read or wrote
    std::optional<QString> m_editStart;
    bool m_focused = false;
    bool m_dirty = false;
    bool m_writing = false;
    ScheduledJob m_writeJob;
};

}  // namespace qiro
