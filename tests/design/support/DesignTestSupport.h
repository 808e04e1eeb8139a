#pragma once
// Shared pieces of the design tests: a window holding one piece of QML that
// imports the kit, with verbs to find, click, type and read pixels.

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qiro::test {

// A window of `size` whose content is the QML `body` (an item, with the kit
// and Qt Quick imported). Fails the test when it does not load.
class KitWindow {
public:
    explicit KitWindow(const QByteArray& body, QSize size = {640, 480},
                       const std::function<void(QQmlEngine&)>& prepare = {}) {
        installDesign(engine);
        if (prepare)
            prepare(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QiroDesign\n"
                          "Window { id: window; visible: true; width: " + QByteArray::number(size.width()) +
                              "; height: " + QByteArray::number(size.height()) +
                              "; color: Tokens.deepBackground\n" + body + "\n}",
                          QUrl(QStringLiteral("qrc:/qiro-tests/KitWindow.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        window->requestActivate();
        ready = QTest::qWaitForWindowExposed(window);
    }

    Tokens& tokens() { return *qiro::tokens(engine); }

    // Searches items and pop-ups by objectName (pop-ups live in the window's overlay).
    QQuickItem* item(const QString& name) const {
        if (!window)
            return nullptr;
        if (QQuickItem* shown = find(window->contentItem(), name))
            return shown;
        // Items of a pop-up that is not open are outside the visual tree.
        return root->findChild<QQuickItem*>(name);
    }
    QObject* object(const QString& name) const {
        return root ? root->findChild<QObject*>(name) : nullptr;
    }

    // Runs a frame so that pending layout (positioners, pop-ups) is done.
    // Items replaced by a Repeater go away with the deferred deletions.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (window)
            window->grabWindow();
    }

    QPoint centreOf(QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        settle();
        QTest::mouseClick(window, button, mods, centreOf(item));
    }
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        settle();
        QTest::mouseClick(window, button, mods, point);
    }
    void key(int key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window, Qt::Key(key), mods);
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    QImage grab() { return window->grabWindow(); }
    // The colour at a point of the grabbed window, without alpha.
    QRgb pixel(QPoint point) { return grab().pixel(point); }

    QVariant call(QObject* target, const char* method, QVariantList args = {}) {
        QVariant result;
        QGenericArgument a[4];
        for (int i = 0; i < args.size() && i < 4; ++i)
            a[i] = Q_ARG(QVariant, args[i]);
        QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3]);
        return result;
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    bool ready = false;

private:
    static QQuickItem* find(QQuickItem* root, const QString& name) {
        if (root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
};

// Waits (running the event loop) until `condition` holds; false on timeout.
// QtTest's QTRY_ macros report to QtTest, not to gtest, so tests use this.
template <typename Condition>
bool eventually(Condition condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// Two colours that differ by at most `tolerance` in each channel (antialiasing).
inline bool near(QRgb a, QRgb b, int tolerance = 2) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// `over` composited onto an opaque `under`.
inline QRgb blend(QColor over, QColor under) {
    const qreal a = over.alphaF();
    return qRgb(qRound(over.red() * a + under.red() * (1 - a)), qRound(over.green() * a + under.green() * (1 - a)),
                qRound(over.blue() * a + under.blue() * (1 - a)));
}

}  // namespace qiro::test
