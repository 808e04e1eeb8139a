#pragma once
// A loopback of the journeys' own. Where the system lets this process make a
// network namespace (as root, or where unprivileged ones are allowed), the
// journeys and everything they start (Xvfb, the buses, Qiro, kiv-mcp, the
// fake servers) share a network with only its own loopback: a fake model
// server can take Ollama's fixed port while other runs do the same, and
// nothing reaches the outside. Elsewhere the journeys stay on the machine's
// network and the fake model server waits its turn for the port (see
// FakeOllama).
//
// `enterPrivateNetwork` must run first in main, before any thread exists: a
// thread keeps the namespace it was made in.

#include <QString>

namespace qiro::e2e {

// True when the journeys now run on a loopback of their own; otherwise
// `problem` says why not.
bool enterPrivateNetwork(QString* problem);
bool inPrivateNetwork();

}  // namespace qiro::e2e
