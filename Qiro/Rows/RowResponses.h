#pragma once
// What a task row tells its surface and how the surface answers: the row's
// facts (values) and the row's callbacks (signals, plus the two drop
// functions whose Bool answers whether the drop was taken). The row declares
// one in QML and keeps its bindings current; the surface reads the latest
// values at each event. Main thread only.

#include "Qiro/Rows/RowGesture.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class RowResponses : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The task's id text (upper-case UUID): the surface's name and drag payload.
    Q_PROPERTY(QString taskID MEMBER taskID NOTIFY factsChanged)
    Q_PROPERTY(QString title MEMBER title NOTIFY factsChanged)
    Q_PROPERTY(bool done MEMBER done NOTIFY factsChanged)
    Q_PROPERTY(bool child MEMBER child NOTIFY factsChanged)
    Q_PROPERTY(bool boardCard MEMBER boardCard NOTIFY factsChanged)
    Q_PROPERTY(bool current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(int focusToken READ focusToken WRITE setFocusToken NOTIFY currentChanged)
    // "none", "reorder" or "lifted"
    Q_PROPERTY(QString drag READ dragName WRITE setDragName NOTIFY factsChanged)
    // The lifted card's lift (board cards): absent unless `hasLift`.
    Q_PROPERTY(bool hasLift MEMBER hasLift NOTIFY factsChanged)
    Q_PROPERTY(QString liftNote MEMBER liftNote NOTIFY factsChanged)
    Q_PROPERTY(QString liftDate MEMBER liftDate NOTIFY factsChanged)
    // The row's appearance, for the lifted card picture.
    Q_PROPERTY(bool dark MEMBER dark NOTIFY factsChanged)
    Q_PROPERTY(QString boxTip MEMBER boxTip NOTIFY factsChanged)
    // Empty: no project tooltip.
    Q_PROPERTY(QString projectTip MEMBER projectTip NOTIFY factsChanged)
    // Empty: no trailing label.
    Q_PROPERTY(QString trailingLabel MEMBER trailingLabel NOTIFY factsChanged)
    Q_PROPERTY(bool hasEscape MEMBER hasEscape NOTIFY factsChanged)
    Q_PROPERTY(bool hasModifiedClick MEMBER hasModifiedClick NOTIFY factsChanged)
    Q_PROPERTY(bool rowKeysEnabled MEMBER rowKeysEnabled NOTIFY factsChanged)
    Q_PROPERTY(bool boxKeysEnabled MEMBER boxKeysEnabled NOTIFY factsChanged)
    // function(ids: list of id texts) -> bool
    Q_PROPERTY(QJSValue drop READ drop WRITE setDrop NOTIFY factsChanged)
    // function(ids, step: +1 or -1) -> bool
    Q_PROPERTY(QJSValue structureDrop READ structureDrop WRITE setStructureDrop NOTIFY factsChanged)
    // function() -> list of id texts: the tasks a drop on the row lands among,
    // in list order (none: every plain drop may move something).
    Q_PROPERTY(QJSValue peers READ peers WRITE setPeers NOTIFY factsChanged)

public:
    using QObject::QObject;

    QString taskID;
    QString title;
    bool done = false;
    bool child = false;
    bool boardCard = false;
    RowDragStyle dragStyle = RowDragStyle::none;
    bool hasLift = false;
    QString liftNote;
    QString liftDate;
    bool dark = false;
    QString boxTip;
    QString projectTip;
    QString trailingLabel;
    bool hasEscape = false;
    bool hasModifiedClick = false;
    bool rowKeysEnabled = false;
    bool boxKeysEnabled = false;
    QJSValue dropFunction;
    QJSValue structureDropFunction;
    QJSValue peersFunction;
    // C++ callers (tests, other views) may answer drops here instead.
    std::function<bool(const QStringList&)> dropHook;
    std::function<bool(const QStringList&, int)> structureDropHook;

    bool current() const { return m_current; }
    void setCurrent(bool current);
    int focusToken() const { return m_focusToken; }
    void setFocusToken(int token);
    QString dragName() const;
    void setDragName(const QString& name);

    QJSValue drop() const { return dropFunction; }
    void setDrop(const QJSValue& function) {
        dropFunction = function;
        Q_EMIT factsChanged();
    }
    QJSValue structureDrop() const { return structureDropFunction; }
    void setStructureDrop(const QJSValue& function) {
        structureDropFunction = function;
        Q_EMIT factsChanged();
    }
    QJSValue peers() const { return peersFunction; }
    void setPeers(const QJSValue& function) {
        peersFunction = function;
        Q_EMIT factsChanged();
    }
    RowFacts facts() const;
    bool callDrop(const QStringList& ids);
    // The peers' ids; none when the row gives no peers.
    std::optional<QList<QUuid>> callPeers();
    bool callStructureDrop(const QStringList& ids, int step);

Q_SIGNALS:
    void factsChanged();
    void currentChanged();

    void boxDown();
    void boxUp();
    void boxCancel();
    void escape();
    // Qt keyboard modifiers of the releasing event.
    void modifiedClick(int modifiers);
    void hover(bool inside);
    void rowFocus(bool focused);
    void boxFocus(bool focused);
    void targeted(bool targeted);
    void appeared(bool inWindow);
    void becameCurrent();
    void dragStarted();
    void dragEnded();
    void open();
    void boxActivate();
    // The context menu at a point of the row.
    void menuRequested(qreal x, qreal y);

private:
    void noteCurrent(bool wasCurrent, int oldToken);

    bool m_current = false;
    int m_focusToken = 0;
};

}  // namespace qiro
