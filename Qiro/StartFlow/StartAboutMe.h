#pragma once
// The done step's About me field: shows the stored About me, writes only the
// owner's edits (0.4 s after the last one, and at once on `flush`), and
// follows the store while nothing typed is unsaved, so a line kept from a
// task's result or an assistant's edit is never overwritten by a stale copy.
// Edits keep at most 500 characters as the user sees them.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class StartAboutMe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    static constexpr int kLimit = 500;
    static constexpr double kSaveDelay = 0.4;

    explicit StartAboutMe(QObject* parent = nullptr);
    ~StartAboutMe() override;

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    const QString& text() const { return m_text; }
    bool unsaved() const { return m_unsaved; }

    // The owner typed: keeps the first 500 characters and saves after a pause.
    Q_INVOKABLE void edit(const QString& text);
    // Writes an unsaved edit now.
    Q_INVOKABLE void flush();

    // The first `limit` user-perceived characters of `text`.
    static QString clipped(const QString& text, int limit);

Q_SIGNALS:
    void modelChanged();
    void textChanged();

private:
    void follow();

    QPointer<AppModel> m_model;
    QString m_text;
    bool m_unsaved = false;
    ScheduledJob m_save;
    QMetaObject::Connection m_storeWatch;
};

}  // namespace qiro
