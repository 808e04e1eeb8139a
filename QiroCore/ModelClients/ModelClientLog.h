#pragma once
// The model clients' logging category. Lines name the request kind and what
// went wrong (a status, a transport failure), never a key, a sign-in code or
// verifier, a URL with a query, or any request or reply body.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModelClients)
