#pragma once
// The About me text being edited, shared by the settings page and the
// onboarding's done view. It writes only the owner's own edits: 0.4 seconds
// after a change, and at once when the view hides. It reloads from the store
// each time it is shown and follows the store while nothing typed is unsaved,
// so a line kept from a task meanwhile is never overwritten by a stale copy.
//
// Main thread. The delayed save runs on the briefs' scheduler.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Briefs;

class AboutMeEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Qiro/Briefs/Briefs.h")
    Q_PROPERTY(qiro::Briefs* briefs READ briefs WRITE setBriefs NOTIFY briefsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY textChanged)

public:
    static constexpr int kLimit = 500;
    static constexpr double kSaveDelay = 0.4;

    explicit AboutMeEditor(QObject* parent = nullptr);
    ~AboutMeEditor() override;

    Briefs* briefs() const;
    void setBriefs(Briefs* briefs);
    const QString& text() const { return m_text; }
    // The owner's edit: kept to its first 500 characters; saved 0.4 s later.
    void setText(const QString& text);
    QString counterText() const;

    // The view shows: the text is read again from the store (unless unsaved).
    Q_INVOKABLE void shown();
    // The view hides: an unsaved edit is written now.
    Q_INVOKABLE void hidden();
    Q_INVOKABLE void saveNow();

Q_SIGNALS:
    void briefsChanged();
    void textChanged();

private:
    void reload();

    QPointer<Briefs> m_briefs;
    QString m_text;
    bool m_dirty = false;
    bool m_saving = false;
    ScheduledJob m_waiting;
    QMetaObject::Connection m_storeConnection;
};

}  // namespace qiro
