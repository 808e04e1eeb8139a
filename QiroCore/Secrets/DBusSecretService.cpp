#include "QiroCore/Secrets/DBusSecretService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <exception>
#include <mutex>

namespace qiro {

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kSessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QString kDefaultCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");
const QString kNoPrompt = QStringLiteral("/");
constexpr int kCallTimeoutMs = 25000;

}  // namespace

// The Secret struct (oayays): session, parameters, value, content type.
struct DBusSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

}  // namespace qiro

Q_DECLARE_METATYPE(qiro::DBusSecret)

namespace qiro {

QDBusArgument& operator<<(QDBusArgument& argument, const DBusSecret& secret) {
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusSecret& secret) {
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

namespace {

void registerTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<DBusSecret>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    });
}

// Receives a prompt's Completed signal.
class PromptWait : public QObject {
    Q_OBJECT
public:
    bool completed = false;
    bool dismissed = false;
    QEventLoop loop;
public Q_SLOTS:
    void onCompleted(bool wasDismissed, const QDBusVariant&) {
        completed = true;
        dismissed = wasDismissed;
        loop.quit();
    }
};

}  // namespace

struct DBusSecretService::Worker {
    QString address;
    int promptTimeoutMs;
    QThread thread;
    QObject* context = nullptr;
    std::optional<QDBusConnection> connection;  // made on the worker thread
    std::optional<bool> available;

    QDBusConnection& bus() {
        if (!connection) {
            if (address.isEmpty()) {
                connection = QDBusConnection::sessionBus();
            } else {
                connection = QDBusConnection::connectToBus(
                    address, QStringLiteral("qiro.secrets-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
            }
        }
        if (!connection->isConnected()) throw SecretServiceError(QStringLiteral("no session bus"));
        return *connection;
    }

    QList<QVariant> call(const QString& path, const QString& interface, const QString& method,
                         const QList<QVariant>& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus().call(message, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw SecretServiceError(method + QStringLiteral(": ") + reply.errorName() + QStringLiteral(" ") +
                                     reply.errorMessage());
        return reply.arguments();
    }

    // Shows the desktop's prompt (an unlock dialog) and waits for the owner's answer.
    void prompt(const QString& path) {
        if (path.isEmpty() || path == kNoPrompt) return;
        PromptWait wait;
        if (!bus().connect(kService, path, kPromptInterface, QStringLiteral("Completed"), &wait,
                           SLOT(onCompleted(bool, QDBusVariant))))
            throw SecretServiceError(QStringLiteral("prompt signal unavailable"));
        call(path, kPromptInterface, QStringLiteral("Prompt"), {QString()});
        if (!wait.completed) {
            QTimer::singleShot(promptTimeoutMs, &wait.loop, &QEventLoop::quit);
            wait.loop.exec();
        }
        bus().disconnect(kService, path, kPromptInterface, QStringLiteral("Completed"), &wait,
                         SLOT(onCompleted(bool, QDBusVariant)));
        if (!wait.completed) throw SecretServiceError(QStringLiteral("the unlock prompt got no answer"));
        if (wait.dismissed) throw SecretServiceError(QStringLiteral("the unlock prompt was dismissed"));
    }

    QList<QDBusObjectPath> paths(const QVariant& value) {
        return qdbus_cast<QList<QDBusObjectPath>>(value);
    }

    void unlock(const QList<QDBusObjectPath>& objects) {
        if (objects.isEmpty()) return;
        const auto out = call(kServicePath, kServiceInterface, QStringLiteral("Unlock"),
                              {QVariant::fromValue(objects)});
        if (out.size() < 2) throw SecretServiceError(QStringLiteral("Unlock: short reply"));
        prompt(out[1].value<QDBusObjectPath>().path());
    }

    // Items with these attributes, unlocked (prompting when needed).
    QList<QDBusObjectPath> findUnlocked(const SecretAttributes& attributes) {
        const auto out = call(kServicePath, kServiceInterface, QStringLiteral("SearchItems"),
                              {QVariant::fromValue(QMap<QString, QString>(attributes))});
        if (out.size() < 2) throw SecretServiceError(QStringLiteral("SearchItems: short reply"));
        QList<QDBusObjectPath> unlocked = paths(out[0]);
        const QList<QDBusObjectPath> locked = paths(out[1]);
        if (!locked.isEmpty()) {
            unlock(locked);
            unlocked += locked;
        }
        return unlocked;
    }

    QDBusObjectPath openSession() {
        const auto out = call(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
                              {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        if (out.size() < 2) throw SecretServiceError(QStringLiteral("OpenSession: short reply"));
        return out[1].value<QDBusObjectPath>();
    }

    void closeSession(const QDBusObjectPath& session) {
        try {
            call(session.path(), kSessionInterface, QStringLiteral("Close"), {});
        } catch (const SecretServiceError&) {
            // The service drops sessions of a closed connection anyway.
        }
    }
};

DBusSecretService::DBusSecretService(QString busAddress, int promptTimeoutMs) : m_worker(std::make_unique<Worker>()) {
    registerTypes();
    m_worker->address = std::move(busAddress);
    m_worker->promptTimeoutMs = promptTimeoutMs;
    m_worker->thread.setObjectName(QStringLiteral("qiro.secrets"));
    m_worker->context = new QObject;
    m_worker->context->moveToThread(&m_worker->thread);
    QObject::connect(&m_worker->thread, &QThread::finished, m_worker->context, &QObject::deleteLater);
    m_worker->thread.start();
}

DBusSecretService::~DBusSecretService() {
    run([this] {
        if (m_worker->connection && !m_worker->address.isEmpty())
            QDBusConnection::disconnectFromBus(m_worker->connection->name());
        m_worker->connection.reset();
    });
    m_worker->thread.quit();
    m_worker->thread.wait();
}

void DBusSecretService::run(const std::function<void()>& work) {
    if (QThread::currentThread() == &m_worker->thread) {
        work();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        m_worker->context,
        [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

bool DBusSecretService::isAvailable() {
    bool result = false;
    run([&] {
        if (!m_worker->available) {
            bool found = false;
            try {
                QDBusConnection& bus = m_worker->bus();
                const QDBusConnectionInterface* daemon = bus.interface();
                found = daemon && daemon->isServiceRegistered(kService).value();
                if (!found && daemon) found = daemon->activatableServiceNames().value().contains(kService);
            } catch (const SecretServiceError&) {
                found = false;
            }
            m_worker->available = found;
        }
        result = *m_worker->available;
    });
    return result;
}

std::optional<QByteArray> DBusSecretService::read(const SecretAttributes& attributes) {
    std::optional<QByteArray> result;
    run([&] {
        const QList<QDBusObjectPath> items = m_worker->findUnlocked(attributes);
        if (items.isEmpty()) return;
        const QDBusObjectPath session = m_worker->openSession();
        try {
            const auto out = m_worker->call(items.first().path(), kItemInterface, QStringLiteral("GetSecret"),
                                            {QVariant::fromValue(session)});
            if (out.isEmpty()) throw SecretServiceError(QStringLiteral("GetSecret: short reply"));
            result = qdbus_cast<DBusSecret>(out[0]).value;
        } catch (...) {
            m_worker->closeSession(session);
            throw;
        }
        m_worker->closeSession(session);
    });
    return result;
}

void DBusSecretService::write(const QString& label, const SecretAttributes& attributes, const QByteArray& secret) {
    run([&] {
        m_worker->unlock({QDBusObjectPath(kDefaultCollection)});
        const QDBusObjectPath session = m_worker->openSession();
        try {
            QVariantMap properties;
            properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Label"), label);
            properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                              QVariant::fromValue(QMap<QString, QString>(attributes)));
            const DBusSecret value{session, {}, secret, QStringLiteral("application/octet-stream")};
            const auto out = m_worker->call(kDefaultCollection, kCollectionInterface, QStringLiteral("CreateItem"),
                                            {properties, QVariant::fromValue(value), true});
            if (out.size() < 2) throw SecretServiceError(QStringLiteral("CreateItem: short reply"));
            m_worker->prompt(out[1].value<QDBusObjectPath>().path());
        } catch (...) {
            m_worker->closeSession(session);
            throw;
        }
        m_worker->closeSession(session);
    });
}

bool DBusSecretService::remove(const SecretAttributes& attributes) {
    bool removed = false;
    run([&] {
        for (const QDBusObjectPath& item : m_worker->findUnlocked(attributes)) {
            const auto out = m_worker->call(item.path(), kItemInterface, QStringLiteral("Delete"), {});
            if (!out.isEmpty()) m_worker->prompt(out[0].value<QDBusObjectPath>().path());
            removed = true;
        }
    });
    return removed;
}

std::shared_ptr<DBusSecretService> DBusSecretService::session() {
    // Never destroyed: its thread may be mid-call while the process exits.
    static const auto* shared = new std::shared_ptr<DBusSecretService>(std::make_shared<DBusSecretService>());
    return *shared;
}

}  // namespace qiro

#include "DBusSecretService.moc"
