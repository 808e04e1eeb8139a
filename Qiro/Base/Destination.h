#pragma once
// The page the main window shows: a fixed page, or a project, label or saved
// filter page with what names it. Two destinations are equal when the kind
// and the payload are. A plain value; QML reads it as `destination`.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Destination {
    Q_GADGET
    QML_VALUE_TYPE(destination)
    Q_PROPERTY(QString kind READ kindName)
    // The project or saved filter's id; "" on other pages.
    Q_PROPERTY(QString id READ idText)
    // The label's name; "" on other pages.
    Q_PROPERTY(QString label READ label)

public:
    enum class Kind { savedFilter, project, label, inbox, today, upcoming, labels, completed, search, start };

    Destination() = default;  // today
    static Destination fixed(Kind kind) { return Destination(kind, {}, {}); }
    static Destination project(const QUuid& id) { return Destination(Kind::project, id, {}); }
    static Destination savedFilter(const QUuid& id) { return Destination(Kind::savedFilter, id, {}); }
    static Destination labelPage(const QString& name) { return Destination(Kind::label, {}, name); }
    // A payload-free page by its name ("inbox", "today", ...); none for a page
    // that needs a payload or an unknown name.
    static std::optional<Destination> fixedNamed(const QString& name);

    Kind kind() const { return m_kind; }
    // The project or filter id on those pages, else a null id.
    const QUuid& id() const { return m_id; }
    const QString& label() const { return m_label; }
    // "savedFilter", "project", "label", "inbox", "today", "upcoming", "labels",
    // "completed", "search", "start".
    QString kindName() const;
    QString idText() const;

    friend bool operator==(const Destination& a, const Destination& b) {
        return a.m_kind == b.m_kind && a.m_id == b.m_id && a.m_label == b.m_label;
    }

private:
    Destination(Kind kind, QUuid id, QString label) : m_kind(kind), m_id(id), m_label(std::move(label)) {}

    Kind m_kind = Kind::today;
    QUuid m_id;
    QString m_label;
};

}  // namespace qiro
