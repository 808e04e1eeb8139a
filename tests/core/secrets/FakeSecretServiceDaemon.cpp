#include "FakeSecretServiceDaemon.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMutex>
#include <QUuid>

namespace qiro::test {

struct FakeSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

}  // namespace qiro::test

Q_DECLARE_METATYPE(qiro::test::FakeSecret)

namespace qiro::test {

QDBusArgument& operator<<(QDBusArgument& a, const FakeSecret& s) {
    a.beginStructure();
    a << s.session << s.parameters << s.value << s.contentType;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, FakeSecret& s) {
    a.beginStructure();
    a >> s.session >> s.parameters >> s.value >> s.contentType;
    a.endStructure();
    return a;
}

using StringMap = QMap<QString, QString>;
using PathList = QList<QDBusObjectPath>;

struct FakeSecretServiceDaemon::State {
    QMutex mutex;
    bool locked = false;
    bool dismiss = false;
    int prompts = 0;
    int nextItem = 0;
    QMap<QString, QPair<StringMap, QByteArray>> items;  // path -> attributes, secret
    QDBusConnection* bus = nullptr;
    QObject* owner = nullptr;  // parent of every exported object; lives on the service thread
};

namespace {

const QString kCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");

class PromptObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Prompt")
public:
    PromptObject(std::shared_ptr<FakeSecretServiceDaemon::State> state, PathList unlocking, QObject* parent)
        : QObject(parent), m_state(std::move(state)), m_unlocking(std::move(unlocking)) {}
public Q_SLOTS:
    void Prompt(const QString&) {
        bool dismissed = false;
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->prompts;
            dismissed = m_state->dismiss;
            if (!dismissed) m_state->locked = false;
        }
        Q_EMIT Completed(dismissed, QDBusVariant(QVariant::fromValue(dismissed ? PathList{} : m_unlocking)));
    }
Q_SIGNALS:
    void Completed(bool dismissed, const QDBusVariant& result);

private:
    std::shared_ptr<FakeSecretServiceDaemon::State> m_state;
    PathList m_unlocking;
};

class Item : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Item")
public:
    Item(std::shared_ptr<FakeSecretServiceDaemon::State> state, QString path, QObject* parent)
        : QObject(parent), m_state(std::move(state)), m_path(std::move(path)) {}
public Q_SLOTS:
    qiro::test::FakeSecret GetSecret(const QDBusObjectPath& session) {
        QMutexLocker lock(&m_state->mutex);
        return FakeSecret{session, {}, m_state->items.value(m_path).second, QStringLiteral("application/octet-stream")};
    }
    QDBusObjectPath Delete() {
        QMutexLocker lock(&m_state->mutex);
        m_state->items.remove(m_path);
        return QDBusObjectPath(QStringLiteral("/"));
    }

private:
    std::shared_ptr<FakeSecretServiceDaemon::State> m_state;
    QString m_path;
};

class Collection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Collection")
public:
    Collection(std::shared_ptr<FakeSecretServiceDaemon::State> state, QObject* parent)
        : QObject(parent), m_state(std::move(state)) {}
public Q_SLOTS:
    QDBusObjectPath CreateItem(const QVariantMap& properties, const qiro::test::FakeSecret& secret, bool replace, QDBusObjectPath& prompt) {
        const StringMap attributes = qdbus_cast<StringMap>(properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
        prompt = QDBusObjectPath(QStringLiteral("/"));
        QMutexLocker lock(&m_state->mutex);
        if (replace)
            for (auto it = m_state->items.begin(); it != m_state->items.end(); ++it)
                if (it.value().first == attributes) {
                    it.value().second = secret.value;
                    return QDBusObjectPath(it.key());
                }
        const QString path = QStringLiteral("/org/freedesktop/secrets/collection/login/%1").arg(++m_state->nextItem);
        m_state->items.insert(path, {attributes, secret.value});
        m_state->bus->registerObject(path, new Item(m_state, path, m_state->owner), QDBusConnection::ExportAllSlots);
        return QDBusObjectPath(path);
    }

private:
    std::shared_ptr<FakeSecretServiceDaemon::State> m_state;
};

class Session : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Session")
public:
    using QObject::QObject;
public Q_SLOTS:
    void Close() {}
};

class Service : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")
public:
    Service(std::shared_ptr<FakeSecretServiceDaemon::State> state, QObject* parent)
        : QObject(parent), m_state(std::move(state)) {}
public Q_SLOTS:
    QDBusVariant OpenSession(const QString& algorithm, const QDBusVariant&, QDBusObjectPath& result) {
        const QString path = QStringLiteral("/org/freedesktop/secrets/session/s%1").arg(++m_sessions);
        if (algorithm == QLatin1String("plain"))
            m_state->bus->registerObject(path, new Session(m_state->owner), QDBusConnection::ExportAllSlots);
        result = QDBusObjectPath(path);
        return QDBusVariant(QString());
    }
    QList<QDBusObjectPath> SearchItems(const QMap<QString, QString>& attributes, QList<QDBusObjectPath>& locked) {
        QMutexLocker lock(&m_state->mutex);
        QList<QDBusObjectPath> found;
        for (auto it = m_state->items.cbegin(); it != m_state->items.cend(); ++it)
            if (it.value().first == attributes) found.push_back(QDBusObjectPath(it.key()));
        if (m_state->locked) {
            locked = found;
            return {};
        }
        return found;
    }
    QList<QDBusObjectPath> Unlock(const QList<QDBusObjectPath>& objects, QDBusObjectPath& prompt) {
        QMutexLocker lock(&m_state->mutex);
        if (!m_state->locked) {
            prompt = QDBusObjectPath(QStringLiteral("/"));
            return objects;
        }
        const QString path = QStringLiteral("/org/freedesktop/secrets/prompt/p%1").arg(++m_prompts);
        m_state->bus->registerObject(path, new PromptObject(m_state, objects, m_state->owner),
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        prompt = QDBusObjectPath(path);
        return {};
    }

private:
    std::shared_ptr<FakeSecretServiceDaemon::State> m_state;
    int m_sessions = 0;
    int m_prompts = 0;
};

}  // namespace

FakeSecretServiceDaemon::FakeSecretServiceDaemon() : m_state(std::make_shared<State>()) {
    qDBusRegisterMetaType<FakeSecret>();
    qDBusRegisterMetaType<StringMap>();
    qDBusRegisterMetaType<PathList>();
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000)) return;
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_thread.setObjectName(QStringLiteral("fake-secrets"));
    m_thread.start();
}

FakeSecretServiceDaemon::~FakeSecretServiceDaemon() {
    if (m_state->owner) QMetaObject::invokeMethod(m_state->owner, [this] { delete m_state->owner; }, Qt::BlockingQueuedConnection);
    if (m_state->bus) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        delete m_state->bus;
    }
    m_thread.quit();
    m_thread.wait();
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

void FakeSecretServiceDaemon::registerService() {
    m_connectionName = QStringLiteral("fake-secrets-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_state->bus = new QDBusConnection(QDBusConnection::connectToBus(m_address, m_connectionName));
    m_state->owner = new QObject;
    m_state->owner->moveToThread(&m_thread);
    // The exported objects are made on the service thread, which answers the calls.
    QMetaObject::invokeMethod(
        m_state->owner,
        [state = m_state] {
            state->bus->registerObject(QStringLiteral("/org/freedesktop/secrets"), new Service(state, state->owner),
                                       QDBusConnection::ExportAllSlots);
            state->bus->registerObject(kCollection, new Collection(state, state->owner), QDBusConnection::ExportAllSlots);
            state->bus->registerService(QStringLiteral("org.freedesktop.secrets"));
        },
        Qt::BlockingQueuedConnection);
}

void FakeSecretServiceDaemon::setLocked(bool locked) {
    QMutexLocker lock(&m_state->mutex);
    m_state->locked = locked;
}

void FakeSecretServiceDaemon::setDismissPrompts(bool dismiss) {
    QMutexLocker lock(&m_state->mutex);
    m_state->dismiss = dismiss;
}

int FakeSecretServiceDaemon::prompts() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->prompts;
}

int FakeSecretServiceDaemon::itemCount() const {
    QMutexLocker lock(&m_state->mutex);
    return static_cast<int>(m_state->items.size());
}

}  // namespace qiro::test

#include "FakeSecretServiceDaemon.moc"
