#pragma once
// Fails the running test when QML reports a binding loop (the loop's value
// is whichever write came last) or a script error in one of our files (a
// TypeError, ReferenceError or a value it could not assign), or a text
// position asked past the text's end: each can leave the screen wrong
// without any other sign. Installed once by the test mains
// of programs that load QML; every message goes on to the handler that was
// there before.

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace qiro::testsupport {

inline QtMessageHandler& previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

// What is wrong with the screen when QML logs `message`, or nothing. The
// journeys read the real program's log with the same rule.
inline std::optional<QString> qmlWarningFault(const QString& message) {
    const bool ours = message.startsWith(QLatin1String("qrc:/qt/qml/Qiro"));
    if (message.contains(QLatin1String("Binding loop detected")))
        return QStringLiteral("QML binding loop: ") + message;
    if (ours && (message.contains(QLatin1String("TypeError:")) || message.contains(QLatin1String("ReferenceError:")) ||
                 message.contains(QLatin1String("Unable to assign"))))
        return QStringLiteral("QML script error: ") + message;
    if (message.startsWith(QLatin1String("QTextCursor::setPosition: Position")))
        return QStringLiteral("A text position past the text's end: ") + message;
    return std::nullopt;
}

inline void qmlWarningGuard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (const std::optional<QString> fault = qmlWarningFault(message))
        ADD_FAILURE() << fault->toStdString();
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void installQmlWarningGuard() {
    previousHandler() = qInstallMessageHandler(&qmlWarningGuard);
}

}  // namespace qiro::testsupport
