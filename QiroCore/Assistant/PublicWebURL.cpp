#include "QiroCore/Assistant/PublicWebURL.h"

#include "QiroCore/Assistant/SystemWords.h"

#include <QHostAddress>

namespace qiro {

namespace {

constexpr qsizetype kMaxUnits = 2048;

bool hasUnsafeCharacter(const QString& s) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == '\\' || c.isSpace()) return true;
        if (c.category() == QChar::Other_Format) return true;  // invisible direction and joiner marks
    }
    return false;
}

bool isPlainHost(QStringView host) {
    if (host.isEmpty()) return false;
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '-';
        if (!ok) return false;
    }
    return true;
}

bool isIpAddress(const QString& host) {
    QHostAddress address;
    return address.setAddress(host);
}

// The host as written: the authority after "https://" without a port. None when
// the address has no authority or the authority holds user info or brackets.
std::optional<QString> writtenHost(const QString& address) {
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0 || address.mid(colon + 1, 2) != QLatin1String("//")) return std::nullopt;
    const qsizetype start = colon + 3;
    qsizetype end = start;
    while (end < address.size() && address[end] != QLatin1Char('/') && address[end] != QLatin1Char('?') &&
           address[end] != QLatin1Char('#'))
        ++end;
    const QString authority = address.mid(start, end - start);
    if (authority.contains(QLatin1Char('@')) || authority.contains(QLatin1Char('[')) ||
        authority.contains(QLatin1Char(']')))
        return std::nullopt;
    const qsizetype portColon = authority.lastIndexOf(QLatin1Char(':'));
    return portColon < 0 ? authority : authority.left(portColon);
}

// RFC 3986 5.2.4 on an absolute path.
QString withoutDotSegments(const QString& path) {
    QString in = path;
    QString out;
    while (!in.isEmpty()) {
        if (in.startsWith(QLatin1String("../"))) {
            in.remove(0, 3);
        } else if (in.startsWith(QLatin1String("./"))) {
            in.remove(0, 2);
        } else if (in.startsWith(QLatin1String("/./"))) {
            in.remove(0, 2);
        } else if (in == QLatin1String("/.")) {
            in = QStringLiteral("/");
        } else if (in.startsWith(QLatin1String("/../")) || in == QLatin1String("/..")) {
            in = QStringLiteral("/") + in.mid(in.size() == 3 ? 3 : 4);
            const qsizetype cut = out.lastIndexOf(QLatin1Char('/'));
            out.truncate(cut < 0 ? 0 : cut);
        } else if (in == QLatin1String(".") || in == QLatin1String("..")) {
            in.clear();
        } else {
            const qsizetype next = in.indexOf(QLatin1Char('/'), 1);
            const qsizetype length = next < 0 ? in.size() : next;
            out += in.left(length);
            in.remove(0, length);
        }
    }
    return out;
}

}  // namespace

std::optional<QUrl> publicWebURL(const QString& address) {
    if (address.size() > kMaxUnits || hasUnsafeCharacter(address)) return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) return std::nullopt;
    if (url.port() != -1 && url.port() != 443) return std::nullopt;

    const std::optional<QString> written = writtenHost(address);
    if (!written || !isPlainHost(*written) || isIpAddress(*written)) return std::nullopt;
    // Checked and returned as encoded: the decoded form can turn "xn--" names into Unicode.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty() || host != written->toLower() || isIpAddress(host)) return std::nullopt;
    if (host.split(QLatin1Char('.')).contains(QString())) return std::nullopt;
    static const Regex shape(QStringLiteral("\\A[a-z0-9.-]+\\.[a-z]{2,}\\z"));
    static const Regex reserved(
        QStringLiteral("(^|\\.)(localhost|local|internal|test|invalid|example|onion|alt|arpa)\\z"));
    if (!shape.hasMatch(host) || reserved.hasMatch(host)) return std::nullopt;

    // Scheme and host lower case, no user info, port or fragment; the path with
    // its dot segments resolved ("/" when empty) and the query as they came.
    QString path = withoutDotSegments(url.path(QUrl::FullyEncoded));
    if (path.isEmpty()) path = QStringLiteral("/");
    QString text = QStringLiteral("https://") + host + path;
    if (url.hasQuery()) text += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    const QUrl result(text, QUrl::StrictMode);
    if (!result.isValid()) return std::nullopt;
    // Canonical: it must read back to itself.
    const QUrl again(result.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!again.isValid() || again != result) return std::nullopt;
    return result;
}

}  // namespace qiro
