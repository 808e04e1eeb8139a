#include "Qiro/RouterConnection/RouterConnection.h"

#include "Qiro/Preferences/Preferences.h"
#include "QiroCore/Foundation/MainThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <limits>

namespace qiro {

namespace {

constexpr int kMaxKeyCharacters = 512;

template <typename T, typename Signal>
bool change(RouterConnection& owner, T& field, const T& value, Signal changed) {
    if (field == value) return false;
    field = value;
    Q_EMIT(owner.*changed)();
    return true;
}

// Characters as the owner sees them (grapheme clusters), not bytes or code units.
int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

bool holdsWhiteSpace(const QString& text) {
    for (const QChar c : text)
        if (c.isSpace()) return true;
    return false;
}

}  // namespace

const QString& RouterConnection::pasteKeySentence() {
    static const QString s = QStringLiteral("Paste an OpenRouter key to continue.");
    return s;
}
const QString& RouterConnection::readFailedSentence() {
    static const QString s = QStringLiteral("Couldn't read the OpenRouter connection on this computer. Please try again.");
    return s;
}
const QString& RouterConnection::saveFailedSentence() {
    static const QString s = QStringLiteral("Couldn't save the connection. Please try again.");
    return s;
}
const QString& RouterConnection::removeFailedSentence() {
    static const QString s = QStringLiteral("Couldn't remove the saved connection. Please try again.");
    return s;
}

RouterConnection::RouterConnection(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {}

RouterConnection::~RouterConnection() = default;

void RouterConnection::placeConnectionFilesBesideStore(const QString& storeFile) {
    m_credentialFile = OpenRouterKeyFile{OpenRouterKeyFile::pathBesideStore(storeFile), nullptr, {}};
    m_agentDirectory = QFileInfo(storeFile).absolutePath() + QStringLiteral("/Agent");
}

void RouterConnection::setRouterKey(const std::optional<QString>& key) {
    const bool had = m_routerKey.has_value();
    m_routerKey = key;
    if (had != m_routerKey.has_value()) Q_EMIT hasRouterKeyChanged();
}
void RouterConnection::setOpenRouterConnected(bool connected) {
    change(*this, m_openRouterConnected, connected, &RouterConnection::openRouterConnectedChanged);
}
void RouterConnection::setCloudHandoffs(bool on) {
    change(*this, m_cloudHandoffs, on, &RouterConnection::cloudHandoffsChanged);
}
void RouterConnection::setConnectionSaving(bool saving) {
    change(*this, m_connectionSaving, saving, &RouterConnection::connectionSavingChanged);
}
void RouterConnection::setConnectionError(const std::optional<QString>& error) {
    change(*this, m_connectionError, error, &RouterConnection::connectionErrorChanged);
}
void RouterConnection::setRouterSettingsLine(const std::optional<QString>& line) {
    change(*this, m_routerSettingsLine, line, &RouterConnection::routerSettingsLineChanged);
}
void RouterConnection::setConnectionKeyDraft(const QString& draft) {
    change(*this, m_connectionKeyDraft, draft, &RouterConnection::connectionKeyDraftChanged);
}

void RouterConnection::raiseGeneration() {
    // Jobs compare generations for equality; a wrap would make an old job current.
    Q_ASSERT(m_credentialGeneration < std::numeric_limits<std::uint64_t>::max());
    ++m_credentialGeneration;
    Q_EMIT keyReplaced();
}

void RouterConnection::dropLocalModel() {
    if (!m_preferences.localModelName()) return;
    m_preferences.setLocalModelName(std::nullopt);
    m_preferences.scheduleSave();
}

void RouterConnection::whenKeyJobsDone(std::function<void()> then) {
    if (m_keyJobsPending == 0) {
        then();
        return;
    }
    m_whenKeyJobsDone.push_back(std::move(then));
}

void RouterConnection::keyJobApplied() {
    if (--m_keyJobsPending > 0) return;
    auto waiting = std::move(m_whenKeyJobsDone);
    m_whenKeyJobsDone.clear();
    for (auto& then : waiting) then();
}

// The key file a job works on; the owner's is decided on the queue, since
// asking the session bus for a keyring may block. Throws like the key file.
static OpenRouterKeyFile keyFileFor(const std::optional<OpenRouterKeyFile>& file) {
    return file ? *file : OpenRouterKeyFile::forOwner();
}

template <typename Result>
void RouterConnection::startKeyJob(std::function<Result(const std::optional<OpenRouterKeyFile>&)> work,
                                   std::function<void(RouterConnection&, Result)> apply) {
    ++m_keyJobsPending;
    QPointer<RouterConnection> self(this);
    m_queue.async([self, file = m_credentialFile, work = std::move(work), apply = std::move(apply)]() mutable {
        Result result = work(file);
        postTo(QCoreApplication::instance(), [self, apply = std::move(apply), result = std::move(result)]() mutable {
            if (!self) return;
            apply(*self, std::move(result));
            self->keyJobApplied();
        });
    });
}

namespace {
struct Loaded {
    std::optional<QString> key;
    bool failed = false;
};
}  // namespace

void RouterConnection::loadRouterKey() {
    if (m_preferences.localModelName()) {
        setCloudHandoffs(false);
        setOpenRouterConnected(true);
        return;
    }
    const std::uint64_t generation = m_credentialGeneration;
    startKeyJob<Loaded>(
        [](const std::optional<OpenRouterKeyFile>& file) {
            Loaded loaded;
            try {
                loaded.key = keyFileFor(file).read();
            } catch (const std::exception&) {
                loaded.failed = true;
            }
            return loaded;
        },
        [generation](RouterConnection& self, Loaded loaded) {
            if (self.m_credentialGeneration != generation) return;
            if (loaded.failed) {
                self.setConnectionError(readFailedSentence());
                return;
            }
            if (self.m_connectionSaving || self.m_routerKey) return;
            self.setConnectionError(std::nullopt);
            if (loaded.key) {
                self.setRouterKey(loaded.key);
                self.setCloudHandoffs(false);
                self.setOpenRouterConnected(true);
            } else if (self.m_handoffs.startServerRoute) {
                self.m_handoffs.startServerRoute();
            }
        });
}

void RouterConnection::connectRouterKey(const QString& text) {
    const QString key = text.trimmed();
    if (m_connectionSaving || key.isEmpty() || holdsWhiteSpace(key) || characterCount(key) > kMaxKeyCharacters) {
        setConnectionError(pasteKeySentence());
        return;
    }
    setConnectionSaving(true);
    setConnectionError(std::nullopt);
    raiseGeneration();
    const std::uint64_t generation = m_credentialGeneration;
    startKeyJob<bool>(
        [key](const std::optional<OpenRouterKeyFile>& file) {
            try {
                keyFileFor(file).write(key);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        [generation, key](RouterConnection& self, bool saved) {
            // A newer connect or forget owns the flags now.
            if (self.m_credentialGeneration != generation) return;
            self.applySaved(saved, key);
        });
}

void RouterConnection::applySaved(bool saved, const QString& key) {
    setConnectionSaving(false);
    if (!saved) {
        setConnectionError(saveFailedSentence());
        return;
    }
    setRouterKey(key);
    setCloudHandoffs(false);
    setOpenRouterConnected(true);
    setConnectionKeyDraft(QString());
    if (m_handoffs.standDownServerRoute) m_handoffs.standDownServerRoute();
    dropLocalModel();
    Q_EMIT keyInUse();
    Q_EMIT keySaved();
}

void RouterConnection::useLocalModel() {
    setRouterKey(std::nullopt);
    setOpenRouterConnected(true);
    setCloudHandoffs(false);
}

void RouterConnection::forgetRouterKey() {
    // Nothing to forget: no key, and hand-offs already go to the server.
    if (!m_routerKey && m_cloudHandoffs) return;
    raiseGeneration();
    setConnectionSaving(false);
    const std::optional<QString> remembered = m_routerKey;
    setRouterKey(std::nullopt);
    setOpenRouterConnected(false);
    setConnectionKeyDraft(QString());
    dropLocalModel();
    Q_EMIT keyForgotten();
    startKeyJob<bool>(
        [](const std::optional<OpenRouterKeyFile>& file) {
            try {
                keyFileFor(file).remove();
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        [remembered](RouterConnection& self, bool removed) {
            if (removed) {
                if (self.m_handoffs.startServerRoute) self.m_handoffs.startServerRoute();
                return;
            }
            self.setRouterKey(remembered);
            self.setCloudHandoffs(false);
            self.setOpenRouterConnected(remembered.has_value());
            self.setRouterSettingsLine(removeFailedSentence());
            self.setConnectionError(removeFailedSentence());
        });
}

}  // namespace qiro
