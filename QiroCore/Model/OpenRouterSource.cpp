#include "QiroCore/Model/OpenRouterSource.h"

#include "QiroCore/Model/Hasher.h"

namespace qiro {

namespace {

QString urlText(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

Json OpenRouterSource::toJson() const {
    Json o = Json::object();
    o["url"] = urlText(url).toStdString();
    o["title"] = qiro::toJson(title);
    return o;
}

OpenRouterSource OpenRouterSource::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    const QString text = o.string("url");
    QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        o.fail("url", "not a web address");
    QString title = o.string("title");
    return {std::move(url), std::move(title)};
}

void OpenRouterSource::hashInto(Hasher& h) const {
    h.add(urlText(url));
    h.add(title);
}

bool operator==(const OpenRouterSource& a, const OpenRouterSource& b) {
    return urlText(a.url) == urlText(b.url) && sameText(a.title, b.title);
}

Json toJson(const OpenRouterSources& sources) {
    Json a = Json::array();
    for (const OpenRouterSource& s : sources)
        a.push_back(s.toJson());
    return a;
}

OpenRouterSources openRouterSourcesFromJson(const Json& value, const std::string& path) {
    if (!value.is_array())
        throw JsonError(path, "expected an array of sources");
    OpenRouterSources out;
    out.reserve(static_cast<qsizetype>(value.size()));
    std::size_t i = 0;
    for (const Json& e : value)
        out.append(OpenRouterSource::fromJson(e, indexPath(path, i++)));
    return out;
}

}  // namespace qiro
