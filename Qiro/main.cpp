// The process entry of Qiro: everything past the command line lives in AppShell.

#include "Qiro/Platform/PortalTheme.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/CrashTrace.h"
#include "Qiro/Platform/LaunchTimer.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/FreedMemory.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    qiro::CrashTrace::install();
    qiro::LaunchTimer::mark("main");
    qiro::freedMemory::boundArenas();
    // The platform theme is read when the application object is made.
    qiro::PortalTheme::applyToEnvironment();
    QGuiApplication app(argc, argv);
    qiro::LaunchTimer::mark("shared app");
    qiro::AppShell::configureApplication();

    try {
        qiro::AppShell shell(qiro::LaunchOptions::parse(QGuiApplication::arguments()));
        if (shell.start() == qiro::AppShell::StartOutcome::handedOver)
            return 0;
        qiro::LaunchTimer::mark("run");
        return QGuiApplication::exec();
    } catch (const qiro::Error& error) {
        std::fprintf(stderr, "qiro: %s\n", qPrintable(error.userMessage()));
        if (!error.detail().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error.detail()));
        return 1;
    }
}
