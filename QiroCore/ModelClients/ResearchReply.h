#pragma once
// Reading a research reply: the text, the cited public pages, the number of
// searches, and whether an error reply names the search tool. Pure.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterResearch.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace qiro {

// A 2xx research reply as text, sources and searches (no cost). Throws
// OpenRouterError(malformed) when the reply fails the chat content checks or has
// no first choice with a message. Sources: "url_citation" annotations of the
// first message in order, URL text of at most 2,048 UTF-8 bytes normalised by
// publicWebURL (refused ones left out), no two equal, at most four; a missing
// title becomes the URL's host (else "Source"), line feeds become spaces, cut to
// 512 UTF-8 bytes.
OpenRouterResearch readResearchReply(const QByteArray& body);

// True when the body is a JSON object whose "error" object's text "message",
// "type" and "code" (joined by spaces, lower-cased) mention "web_search", "web
// search", "exa", "search tool" or "search provider".
bool isSearchFailure(const QByteArray& body);

// The failure of a research reply whose status is outside 200...299: 401
// authentication, 402 credits, 408 and 504 timeout, anything else (403 too)
// `search` when the body names the search tool, else `unavailable`.
OpenRouterFailure researchStatusFailure(int status, const QByteArray& body);

// A JSON number (not a Boolean) that is finite, at least 0, below 2^63 and
// whole; none for anything else.
std::optional<std::int64_t> wholeNumber(const Json& value);

}  // namespace qiro
