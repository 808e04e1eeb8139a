#pragma once
// What the start page's local-model onboarding does to the system, behind one
// replaceable object: ask the Ollama server for its models, start the server,
// open a web page, and the limits of the wait after a start. The onboarding
// holds one (`Onboarding::startDetector`); each job keeps the one it
// started with, so a replacement affects only later jobs.
//
// The standard detector asks http://127.0.0.1:11434 with a 2-second limit.
// "Installed" means an `ollama` executable in /usr/local/bin, /usr/bin or
// ~/.local/bin: a regular file, executable, not writable by others, found
// without any shell. It is launched as `<path> serve` with the three standard
// streams on the null device, never through a shell.
//
// Main thread.

#include "QiroCore/ModelClients/ClientServices.h"
#include "QiroCore/ModelClients/LocalModel.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qiro {

class PageOpener;

// Seconds: the longest wait after a start, the pause before each poll, and
// from when a server still stopped reads "Still starting Ollama…".
struct OllamaWait {
    double total = 20;
    double every = 1;
    double slow = 6;
};

// Starts a program without waiting for it.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // False when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // QProcess::startDetached with stdin, stdout and stderr on the null device.
    static std::shared_ptr<ProcessLauncher> createDefault();
};

class StartDetector {
public:
    virtual ~StartDetector() = default;

    // The server's state: ready with its models, noModels, notRunning (no
    // answer, but installed) or notFound. Never `looking`.
    virtual QCoro::Task<LocalState> local() = 0;
    // Starts the server; failures are ignored.
    virtual QCoro::Task<> startLocal() = 0;
    // Shows a web page to the owner.
    virtual void open(const QUrl& page) = 0;
    virtual OllamaWait wait() const { return {}; }

    static const QUrl& downloadPage();  // https://ollama.com/download
    static const QUrl& libraryPage();   // https://ollama.com/library
    static std::shared_ptr<StartDetector> createDefault();
};

// The standard operations: detectOllama, launchOllama, openLink.
class StandardStartDetector final : public StartDetector {
public:
    struct Options {
        QUrl base;                                   // empty: OllamaClient::defaultBase()
        double timeout = 2;                          // each query of the server
        std::optional<QStringList> folders;          // none: ollamaBinaryFolders()
        std::shared_ptr<ProcessLauncher> launcher;   // none: the real one
        std::shared_ptr<PageOpener> opener;          // none: the desktop's (https only)
        OllamaWait wait;
        ClientServices services;                     // the query's timers
    };
    StandardStartDetector();
    explicit StandardStartDetector(Options options);

    QCoro::Task<LocalState> local() override;
    QCoro::Task<> startLocal() override;
    void open(const QUrl& page) override;
    OllamaWait wait() const override { return m_options.wait; }

    // The server executable, searched (a few stat calls) until found once,
    // then kept for the process.
    std::optional<QString> findOllamaBinary();

    // "/usr/local/bin", "/usr/bin", then the owner's "~/.local/bin" (home from
    // the user database).
    static QStringList ollamaBinaryFolders();
    // The first "<folder>/ollama" that is a regular executable file not
    // writable by others.
    static std::optional<QString> searchOllamaBinary(const QStringList& folders);

private:
    Options m_options;
    std::optional<QString> m_found;
};

}  // namespace qiro
