#pragma once
// One web page that a model reply cites. JSON: {"url": absolute text, "title": string},
// both always written and both required; a URL that does not parse fails the record.

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace qiro {

class Hasher;

struct OpenRouterSource {
    QUrl url;
    QString title;

    OpenRouterSource() = default;
    OpenRouterSource(QUrl url, QString title) : url(std::move(url)), title(std::move(title)) {}

    Json toJson() const;
    static OpenRouterSource fromJson(const Json& value, const std::string& path = {});

    void hashInto(Hasher& h) const;
    friend bool operator==(const OpenRouterSource& a, const OpenRouterSource& b);
};

using OpenRouterSources = QList<OpenRouterSource>;

Json toJson(const OpenRouterSources& sources);
OpenRouterSources openRouterSourcesFromJson(const Json& value, const std::string& path);

}  // namespace qiro
