#pragma once
// Reading a running program's accessibility tree over AT-SPI, as a screen
// reader does: the accessibility bus is asked of the session bus, the program
// is found on it by its process id, and its elements are walked from the
// application's root. Only elements on screen (AT-SPI's "showing" state) and
// their descendants are read. Each element carries its name, role name,
// states and extents in screen coordinates, so a journey can click its middle
// with a real pointer event or run one of its named actions.

#include <QDBusConnection>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qiro::e2e {

struct Element {
    QString bus;
    QString path;
    QString name;
    QString role;         // AT-SPI's role name: "push button", "list item", "menu item", "text", ...
    QString description;
    quint64 states = 0;   // bit n: AT-SPI state n
    QRect extents;        // on the screen

    // AT-SPI state numbers.
    enum State { checked = 4, enabled = 8, focused = 12, selected = 23, showing = 25, visible = 30 };
    bool is(State state) const { return states & (quint64(1) << state); }
    QPoint middle() const { return extents.center(); }
};

class Accessibility {
public:
    explicit Accessibility(const QString& sessionBusAddress);
    ~Accessibility();

    // The program's name on the accessibility bus; empty until it is there.
    QString applicationOf(qint64 pid);
    // Every element of the program that is on screen, parents before children.
    QList<Element> elements(const QString& application);
    // Its action names, and running one; false when it has no such action.
    QStringList actions(const Element& element);
    bool act(const Element& element, const QString& action);
    // The whole text of a text element.
    QString text(const Element& element);

private:
    bool connectAccessibilityBus();

    QString m_sessionAddress;
    QString m_sessionName;
    QString m_busName;
    bool m_connected = false;
};

}  // namespace qiro::e2e
