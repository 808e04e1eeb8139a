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

namespace qiro::testsupport {

inline QtMessageHandler& previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void qmlWarningGuard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool ours = message.startsWith(QLatin1String("qrc:/qt/qml/Qiro"));
    if (message.contains(QLatin1String("Binding loop detected")))
        ADD_FAILURE() << "QML binding loop: " << message.toStdString();
    else if (ours && (message.contains(QLatin1String("TypeError:")) || message.contains(QLatin1String("ReferenceError:")) ||
                      message.contains(QLatin1String("Unable to assign"))))
        ADD_FAILURE() << "QML script error: " << message.toStdString();
    else if (message.startsWith(QLatin1String("QTextCursor::setPosition: Position")))
        ADD_FAILURE() << "A text position past the text's end: " << message.toStdString();
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void installQmlWarningGuard() {
    previousHandler() = qInstallMessageHandler(&qmlWarningGuard);
}

}  // namespace qiro::testsupport
