#include "Qiro/Onboarding/StartDetector.h"

#include "Qiro/Platform/PageOpener.h"
#include "QiroCore/ModelClients/OllamaClient.h"

#include <QFile>
#include <QProcess>

#include <pwd.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

class QProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
};

QString homeFromUserDatabase() {
    // The user database, not $HOME: the environment may name another folder.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

}  // namespace

std::shared_ptr<ProcessLauncher> ProcessLauncher::createDefault() {
    return std::make_shared<QProcessLauncher>();
}

const QUrl& StartDetector::downloadPage() {
    static const QUrl page(QStringLiteral("https://ollama.com/download"));
    return page;
}

const QUrl& StartDetector::libraryPage() {
    static const QUrl page(QStringLiteral("https://ollama.com/library"));
    return page;
}

std::shared_ptr<StartDetector> StartDetector::createDefault() {
    return std::make_shared<StandardStartDetector>();
}

StandardStartDetector::StandardStartDetector() : StandardStartDetector(Options{}) {}

StandardStartDetector::StandardStartDetector(Options options) : m_options(std::move(options)) {
    if (m_options.base.isEmpty())
        m_options.base = OllamaClient::defaultBase();
    if (!m_options.launcher)
        m_options.launcher = ProcessLauncher::createDefault();
    if (!m_options.opener)
        m_options.opener = PageOpener::createDefault();
}

QCoro::Task<LocalState> StandardStartDetector::local() {
    const OllamaClient client(m_options.base, m_options.timeout, m_options.services);
    bool answered = false;
    QList<LocalModel> models;
    try {
        models = co_await client.models();
        answered = true;
    } catch (...) {
        // Any failure, its time-out included: is it installed?
    }
    if (answered)
        co_return models.isEmpty() ? LocalState::noModels() : LocalState::ready(std::move(models));
    co_return findOllamaBinary() ? LocalState::notRunning() : LocalState::notFound();
}

QCoro::Task<> StandardStartDetector::startLocal() {
    if (const std::optional<QString> binary = findOllamaBinary())
        m_options.launcher->startDetached(*binary, {QStringLiteral("serve")});
    co_return;
}

void StandardStartDetector::open(const QUrl& page) {
    m_options.opener->open(page);
}

std::optional<QString> StandardStartDetector::findOllamaBinary() {
    if (!m_found)
        m_found = searchOllamaBinary(m_options.folders ? *m_options.folders : ollamaBinaryFolders());
    return m_found;
}

QStringList StandardStartDetector::ollamaBinaryFolders() {
    QStringList folders{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};
    const QString home = homeFromUserDatabase();
    if (!home.isEmpty())
        folders << home + QStringLiteral("/.local/bin");
    return folders;
}

std::optional<QString> StandardStartDetector::searchOllamaBinary(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString candidate = folder + QStringLiteral("/ollama");
        const QByteArray path = QFile::encodeName(candidate);
        struct stat info {};
        if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A file anyone may rewrite would decide what runs with "serve".
        if ((info.st_mode & S_IWOTH) != 0)
            continue;
        if (::access(path.constData(), X_OK) != 0)
            continue;
        return candidate;
    }
    return std::nullopt;
}

}  // namespace qiro
