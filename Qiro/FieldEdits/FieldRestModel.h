#pragma once
// The chips line's values for QML: of a stored task (`taskID`, following the
// store) or of a typed line (`text`, read as a whole task line with the
// literal ranges and `projectID` as the default project). A host that parses
// the line itself hands the values over with `setValues`.
//
// `hasFields` is what the quick-add preview asks: did the parse find any
// field at all (a project, a section, a date, a priority, labels, reminders,
// a start or a duration)? QML makes it over the `store` (the field line, the
// quick-add preview), the capture palette's chips in C++; it reads nothing
// until the store is set. Main thread only.

#include "Qiro/FieldEdits/FieldRestValues.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Store;

class FieldRestModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY inputsChanged)
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY inputsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY inputsChanged)
    // [[start, end], ...] in UTF-16 units of `text`.
    Q_PROPERTY(QVariantList literal READ literal WRITE setLiteral NOTIFY inputsChanged)

    Q_PROPERTY(bool showsNothing READ showsNothing NOTIFY valuesChanged)
    Q_PROPERTY(bool hasFields READ hasFields NOTIFY valuesChanged)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY valuesChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY valuesChanged)
    Q_PROPERTY(bool overdue READ overdue NOTIFY valuesChanged)
    Q_PROPERTY(int priority READ priority NOTIFY valuesChanged)  // 1-4
    Q_PROPERTY(QStringList labels READ labels NOTIFY valuesChanged)
    Q_PROPERTY(QString reminder READ reminder NOTIFY valuesChanged)  // "" for none
    Q_PROPERTY(QString durationText READ durationText NOTIFY valuesChanged)
    Q_PROPERTY(bool hasProject READ hasProject NOTIFY valuesChanged)
    Q_PROPERTY(QString projectName READ projectName NOTIFY valuesChanged)
    Q_PROPERTY(QString projectColor READ projectColor NOTIFY valuesChanged)  // "sage"..., "" for none
    Q_PROPERTY(QString sectionName READ sectionName NOTIFY valuesChanged)

public:
    explicit FieldRestModel(QObject* parent = nullptr);

    Store* store() const;
    void setStore(Store* store);
    const QString& taskID() const { return m_taskID; }
    void setTaskID(const QString& id);
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QString& projectID() const { return m_projectID; }
    void setProjectID(const QString& id);
    QVariantList literal() const;
    void setLiteral(const QVariantList& ranges);

    const FieldRestValues& values() const { return m_values; }
    void setValues(const FieldRestValues& values, bool hasFields);

    bool showsNothing() const { return m_values.showsNothing(); }
    bool hasFields() const { return m_hasFields; }
    bool hasDate() const { return m_values.due || m_values.start; }
    QString dateText() const;
    bool overdue() const { return m_values.overdue; }
    int priority() const { return int(m_values.priority); }
    QStringList labels() const { return m_values.labels; }
    QString reminder() const { return m_values.reminder.value_or(QString()); }
    QString durationText() const;
    bool hasProject() const { return m_values.project.has_value(); }
    QString projectName() const { return m_values.project ? m_values.project->name : QString(); }
    QString projectColor() const;
    QString sectionName() const { return m_values.section.value_or(QString()); }

    // Did the parse find any field (the preview shows chips rather than its hint)?
    static bool foundFields(const QuickAddResult& result);

Q_SIGNALS:
    void inputsChanged();
    void valuesChanged();

private:
    void recompute();

    QPointer<Store> m_store;
    QMetaObject::Connection m_storeWatch;
    QString m_taskID;
    QString m_text;
    QString m_projectID;
    QList<TextRange> m_literal;
    FieldRestValues m_values;
    bool m_hasFields = false;
};

}  // namespace qiro
