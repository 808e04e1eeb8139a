#pragma once
// One of the owner's saved slash commands: a name typed after "/" and the
// sentence it sends. JSON {"id", "name", "sentence"}, all required.
//
// A plain value; any thread.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>

namespace qiro {

struct TalkCommand {
    QUuid id = QUuid::createUuid();
    QString name;
    QString sentence;

    Json toJson() const;
    static TalkCommand fromJson(const Json& value, const std::string& path = {});

    friend bool operator==(const TalkCommand&, const TalkCommand&) = default;
};

}  // namespace qiro
