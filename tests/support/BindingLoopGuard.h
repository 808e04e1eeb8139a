#pragma once
// Fails the running test when QML reports a binding loop: the loop's value
// is whichever write came last, so the screen can be wrong without any other
// sign. Installed once by the test mains of programs that load QML; other
// messages go on to the handler that was there before.

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>

namespace qiro::testsupport {

inline QtMessageHandler& previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void bindingLoopGuard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("Binding loop detected")))
        ADD_FAILURE() << "QML binding loop: " << message.toStdString();
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void installBindingLoopGuard() {
    previousHandler() = qInstallMessageHandler(&bindingLoopGuard);
}

}  // namespace qiro::testsupport
