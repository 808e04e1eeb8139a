#pragma once
// The common ground of the views that read what Kiv reads or used for one
// task: the store, the rows' inputs (the hand-offs' state), the hand-offs and
// the task, and a fresh reading after every store, hand-off draft or hand-off
// state change (nothing kept between them). QML makes them over the
// application model's features; they read nothing until every feature the
// view names is set (`hasInputs`). Main thread only.

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Handoffs;
class RowInputs;
class Store;

class TaskReadingModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Handoffs/Handoffs.h")
    Q_MOC_INCLUDE("Qiro/Rows/RowInputs.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ANONYMOUS

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(qiro::RowInputs* rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(qiro::Handoffs* handoffs READ handoffs WRITE setHandoffs NOTIFY handoffsChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)

public:
    Store* store() const;
    void setStore(Store* store);
    RowInputs* rows() const;
    void setRows(RowInputs* rows);
    Handoffs* handoffs() const;
    void setHandoffs(Handoffs* handoffs);
    QString taskIDText() const;
    void setTaskIDText(const QString& id);

Q_SIGNALS:
    void storeChanged();
    void rowsChanged();
    void handoffsChanged();
    void taskIDChanged();

protected:
    explicit TaskReadingModel(QObject* parent = nullptr);
    // Every feature the view reads is set; the base's three, and a view's own.
    virtual bool hasInputs() const;
    // Works the reading out again from the features' present state.
    virtual void refresh() {}

    QPointer<Store> m_store;
    QPointer<RowInputs> m_rows;
    QPointer<Handoffs> m_handoffs;
    std::optional<QUuid> m_taskID;

private:
    void watch();

    QList<QMetaObject::Connection> m_watch;
};

}  // namespace qiro
