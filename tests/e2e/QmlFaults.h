#pragma once
// What Qiro's logs say of its QML going wrong, which may leave the screen
// wrong without any other sign: a binding loop (the value is whichever write
// came last), a TypeError or ReferenceError in one of Qiro's own QML files,
// or a value it could not assign: the unit programs' warning guard's own
// rule (support/QmlWarningGuard.h), read off each line. JourneyFixture fails
// every journey on them.

#include <QString>
#include <QStringList>

namespace qiro::e2e {

// The offending lines of every "*.log" file in `folder`, each with its file's name.
QStringList qmlFaults(const QString& folder);

}  // namespace qiro::e2e
