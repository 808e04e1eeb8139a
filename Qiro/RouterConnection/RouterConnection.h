#pragma once
// The assistant's model connection: the owner's OpenRouter key in use (or a
// chosen local model), the saving and removing of the stored key, and the lines
// that report connection failures. Owned by the application model; QML reads it
// as `AppModel.routerConnection`.
//
// The key lives only here, in memory: QML sees `hasRouterKey`, never the key.
// Key file work runs in request order on one serial queue ("qiro.credentials");
// results come back to the main thread and are dropped once the model is gone.
// A load or save that finishes after a newer connect or forget applies nothing
// (`credentialGeneration`); a remove always applies.

#include "Qiro/Roles/ModelKey.h"
#include "QiroCore/Foundation/SerialQueue.h"
#include "QiroCore/ModelClients/OpenRouterKeyFile.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qiro {

class Preferences;

class RouterConnection final : public QObject, public ModelKey {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(bool hasRouterKey READ hasRouterKey NOTIFY hasRouterKeyChanged)
    Q_PROPERTY(bool openRouterConnected READ openRouterConnected NOTIFY openRouterConnectedChanged)
    Q_PROPERTY(bool cloudHandoffs READ cloudHandoffs NOTIFY cloudHandoffsChanged)
    Q_PROPERTY(bool connectionSaving READ connectionSaving NOTIFY connectionSavingChanged)
    // "" when there is none.
    Q_PROPERTY(QString connectionError READ connectionErrorText NOTIFY connectionErrorChanged)
    Q_PROPERTY(QString routerSettingsLine READ routerSettingsLineText NOTIFY routerSettingsLineChanged)
    // The text typed into a key field; never persisted, emptied on save and forget.
    Q_PROPERTY(QString connectionKeyDraft READ connectionKeyDraft WRITE setConnectionKeyDraft NOTIFY
                   connectionKeyDraftChanged)

public:
    // What the connection asks of the hand-off server route; each is a no-op
    // until the hand-off link is wired in.
    struct Handoffs {
        // Starts (or resumes) the hand-off server route once no key is in use.
        std::function<void()> startServerRoute;
        // Stands the hand-off server route down once a key is in use.
        std::function<void()> standDownServerRoute;
    };

    // `preferences` holds the chosen local model; both outlive the connection.
    RouterConnection(Preferences& preferences, QObject* parent);
    ~RouterConnection() override;

    void setHandoffs(Handoffs handoffs) { m_handoffs = std::move(handoffs); }
    // The key file to use; none: the owner's (keyring or default file), built
    // when each key job starts.
    const std::optional<OpenRouterKeyFile>& credentialFile() const { return m_credentialFile; }
    void setCredentialFile(std::optional<OpenRouterKeyFile> file) { m_credentialFile = std::move(file); }
    // Under test data isolation: the key file beside the store, never the keyring.
    void placeConnectionFilesBesideStore(const QString& storeFile);
    const QString& agentDirectory() const { return m_agentDirectory; }

    // The key in use, for the model clients; never handed to QML.
    const std::optional<QString>& routerKey() const override { return m_routerKey; }
    bool hasRouterKey() const { return m_routerKey.has_value(); }
    bool openRouterConnected() const { return m_openRouterConnected; }
    bool cloudHandoffs() const { return m_cloudHandoffs; }
    void setCloudHandoffs(bool on);
    bool connectionSaving() const { return m_connectionSaving; }
    const std::optional<QString>& connectionError() const { return m_connectionError; }
    QString connectionErrorText() const { return m_connectionError.value_or(QString()); }
    const std::optional<QString>& routerSettingsLine() const { return m_routerSettingsLine; }
    QString routerSettingsLineText() const { return m_routerSettingsLine.value_or(QString()); }
    void setRouterSettingsLine(const std::optional<QString>& line);
    const QString& connectionKeyDraft() const { return m_connectionKeyDraft; }
    void setConnectionKeyDraft(const QString& draft);
    std::uint64_t credentialGeneration() const { return m_credentialGeneration; }
    // Key jobs started and not yet applied.
    int keyJobsPending() const { return m_keyJobsPending; }
    // Runs `then` on the main thread once no key job is pending (at once when none is).
    void whenKeyJobsDone(std::function<void()> then);

    // Puts a stored key in use at launch; starts the hand-off server route when
    // none is stored. A chosen local model connects without reading a key.
    Q_INVOKABLE void loadRouterKey();
    // Connects a pasted key: trimmed; refused when empty, holding white space,
    // longer than 512 characters, or while a save runs.
    Q_INVOKABLE void connectRouterKey(const QString& text);
    // The key field's text.
    // Stops using the key at once and deletes the stored one; a failed removal
    // puts the key back.
    Q_INVOKABLE void forgetRouterKey();
    // A local model was chosen: no key in use (the stored one stays), connected,
    // hand-offs run here.
    void useLocalModel();

    static const QString& pasteKeySentence();
    static const QString& readFailedSentence();
    static const QString& saveFailedSentence();
    static const QString& removeFailedSentence();

Q_SIGNALS:
    void hasRouterKeyChanged();
    void openRouterConnectedChanged();
    void cloudHandoffsChanged();
    void connectionSavingChanged();
    void connectionErrorChanged();
    void routerSettingsLineChanged();
    void connectionKeyDraftChanged();
    // A connect or forget began: earlier key checks no longer count.
    void keyReplaced();
    // A saved key went into use: the task that waited for a connection goes
    // on. Sent before keySaved, so the start flow sees that task handed off.
    void keyInUse();
    // A key was saved and is in use (the start flow moves on).
    void keySaved();
    // The key stopped being used (forgotten): the open, direct, non-sample
    // hand-offs that ran on it are taken back.
    void keyForgotten();

private:
    void setRouterKey(const std::optional<QString>& key);
    void setOpenRouterConnected(bool connected);
    void setConnectionSaving(bool saving);
    void setConnectionError(const std::optional<QString>& error);
    void raiseGeneration();
    void dropLocalModel();
    void applySaved(bool saved, const QString& key);
    // Runs `work` with the key file (none: the owner's) on the credentials queue, then `apply` on
    // the main thread while this object lives.
    template <typename Result>
    void startKeyJob(std::function<Result(const std::optional<OpenRouterKeyFile>&)> work,
                     std::function<void(RouterConnection&, Result)> apply);
    void keyJobApplied();

    Preferences& m_preferences;
    Handoffs m_handoffs;
    std::optional<OpenRouterKeyFile> m_credentialFile;
    QString m_agentDirectory;
    std::optional<QString> m_routerKey;
    bool m_openRouterConnected = false;
    bool m_cloudHandoffs = false;
    bool m_connectionSaving = false;
    std::optional<QString> m_connectionError;
    std::optional<QString> m_routerSettingsLine;
    QString m_connectionKeyDraft;
    std::uint64_t m_credentialGeneration = 0;
    int m_keyJobsPending = 0;
    std::vector<std::function<void()>> m_whenKeyJobsDone;
    SerialQueue m_queue{"qiro.credentials"};  // last: joined first on destruction
};

}  // namespace qiro
