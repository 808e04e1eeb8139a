#pragma once
// One row of a confirmation card or of a reply that lists things: a project,
// section, label, saved filter, new task, copy or changed setting.
// JSON: {"id", "kind", "title", "detail"}, all four required.
// A plain value; any thread.

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace qiro {

struct TalkEntityRow {
    QUuid id;        // the entity's id, or a new one for what does not exist yet and for labels
    QString kind;    // the noun shown first: "Project", "Section", "Label", "New copy", ...
    QString title;   // the thing's own words
    QString detail;  // what happens to it, or where it belongs; may be empty

    // A row with a fresh id.
    static TalkEntityRow fresh(QString kind, QString title, QString detail);

    Json toJson() const;
    static TalkEntityRow fromJson(const Json& value, const std::string& path = {});
};

}  // namespace qiro
