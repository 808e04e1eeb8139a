#include "Accessibility.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace qiro::e2e {

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

QDBusMessage call(const QString& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(bus, path, interface, method);
    message.setArguments(arguments);
    return message;
}

struct Node {
    QString bus;
    QString path;
};

QList<Node> childrenFrom(const QDBusMessage& reply) {
    QList<Node> nodes;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return nodes;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Node node;
        QDBusObjectPath path;
        list.beginStructure();
        list >> node.bus >> path;
        list.endStructure();
        node.path = path.path();
        // A null path is an element Qt could not name.
        if (node.path != QLatin1String("/org/a11y/atspi/null"))
            nodes << node;
    }
    list.endArray();
    return nodes;
}

quint64 statesFrom(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    const QDBusArgument words = reply.arguments().constFirst().value<QDBusArgument>();
    quint64 states = 0;
    int index = 0;
    words.beginArray();
    while (!words.atEnd()) {
        quint32 word = 0;
        words >> word;
        if (index < 2)
            states |= quint64(word) << (32 * index);
        ++index;
    }
    words.endArray();
    return states;
}

QRect extentsFrom(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}

QString stringFrom(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().constFirst();
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant().toString() : value.toString();
}

}  // namespace

Accessibility::Accessibility(const QString& sessionBusAddress)
    : m_sessionAddress(sessionBusAddress),
      m_sessionName(QStringLiteral("e2e-session")),
      m_busName(QStringLiteral("e2e-accessibility")) {}

Accessibility::~Accessibility() {
    QDBusConnection::disconnectFromBus(m_busName);
    QDBusConnection::disconnectFromBus(m_sessionName);
}

bool Accessibility::connectAccessibilityBus() {
    if (m_connected)
        return true;
    QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, m_sessionName);
    if (!session.isConnected())
        return false;
    const QDBusMessage reply = session.call(
        call(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
             QStringLiteral("GetAddress")));
    const QString address = stringFrom(reply);
    if (address.isEmpty())
        return false;
    m_connected = QDBusConnection::connectToBus(address, m_busName).isConnected();
    return m_connected;
}

QString Accessibility::applicationOf(qint64 pid) {
    if (!connectAccessibilityBus())
        return {};
    QDBusConnection bus(m_busName);
    const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
    for (const QString& name : names.value()) {
        if (!name.startsWith(u':'))
            continue;
        const QDBusReply<uint> owner = bus.interface()->servicePid(name);
        if (owner.isValid() && qint64(owner.value()) == pid) {
            // The program is there once its root answers with a window.
            const QDBusMessage reply = bus.call(call(name, kRootPath, kAccessible, QStringLiteral("GetChildren")));
            if (!childrenFrom(reply).isEmpty())
                return name;
        }
    }
    return {};
}

QList<Element> Accessibility::elements(const QString& application) {
    QList<Element> all;
    if (!connectAccessibilityBus() || application.isEmpty())
        return all;
    QDBusConnection bus(m_busName);
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    QList<Node> level{{application, kRootPath}};
    // Level by level, every call of a level in flight at once: the program
    // answers them in one go instead of one round trip each.
    while (!level.isEmpty()) {
        QList<QDBusPendingCall> childCalls;
        for (const Node& node : level)
            childCalls << bus.asyncCall(call(node.bus, node.path, kAccessible, QStringLiteral("GetChildren")));
        QList<Node> next;
        for (QDBusPendingCall& pending : childCalls) {
            pending.waitForFinished();
            next += childrenFrom(pending.reply());
        }
        struct Calls {
            QDBusPendingCall name, role, description, states, extents;
        };
        QList<Calls> infoCalls;
        for (const Node& node : next) {
            infoCalls << Calls{
                bus.asyncCall(call(node.bus, node.path, properties, QStringLiteral("Get"),
                                   {kAccessible, QStringLiteral("Name")})),
                bus.asyncCall(call(node.bus, node.path, kAccessible, QStringLiteral("GetRoleName"))),
                bus.asyncCall(call(node.bus, node.path, properties, QStringLiteral("Get"),
                                   {kAccessible, QStringLiteral("Description")})),
                bus.asyncCall(call(node.bus, node.path, kAccessible, QStringLiteral("GetState"))),
                bus.asyncCall(call(node.bus, node.path, QStringLiteral("org.a11y.atspi.Component"),
                                   QStringLiteral("GetExtents"), {0u})),
            };
        }
        level.clear();
        for (qsizetype i = 0; i < next.size(); ++i) {
            Calls& c = infoCalls[i];
            for (QDBusPendingCall* pending : {&c.name, &c.role, &c.description, &c.states, &c.extents})
                pending->waitForFinished();
            Element element;
            element.bus = next[i].bus;
            element.path = next[i].path;
            element.name = stringFrom(c.name.reply());
            element.role = stringFrom(c.role.reply());
            element.description = stringFrom(c.description.reply());
            element.states = statesFrom(c.states.reply());
            element.extents = extentsFrom(c.extents.reply());
            if (!element.is(Element::showing))
                continue;
            all << element;
            level << next[i];
        }
    }
    return all;
}

QStringList Accessibility::actions(const Element& element) {
    QStringList names;
    if (!connectAccessibilityBus())
        return names;
    const QDBusMessage reply = QDBusConnection(m_busName).call(
        call(element.bus, element.path, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return names;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString name, description, keys;
        list.beginStructure();
        list >> name >> description >> keys;
        list.endStructure();
        names << name;
    }
    list.endArray();
    return names;
}

bool Accessibility::act(const Element& element, const QString& action) {
    const qsizetype index = actions(element).indexOf(action);
    if (index < 0)
        return false;
    const QDBusMessage reply = QDBusConnection(m_busName).call(call(
        element.bus, element.path, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {int(index)}));
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString Accessibility::text(const Element& element) {
    if (!connectAccessibilityBus())
        return {};
    const QDBusMessage reply = QDBusConnection(m_busName).call(call(
        element.bus, element.path, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1}));
    return stringFrom(reply);
}

}  // namespace qiro::e2e
