#pragma once
// A list page in an offscreen window over a real model: the page switch
// (PageContent) filling a window of the given size, found items, clicks and
// keys. With QIRO_SHOTS_DIR set, `shoot` saves the window as a PNG.

#include "app/support/AppTestSupport.h"

#include "Qiro/Model/AppModel.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QUrl>

namespace qiro::test {

class PageWindow {
public:
    // Fails the test (returns null window) when the QML does not load.
    // `prepare` runs on the new engine before the page loads (singletons to attach).
    void open(AppModel& model, int width = 900, int height = 700,
              const std::function<void(QQmlEngine&)>& prepare = {}) {
        window.reset();
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        if (prepare)
            prepare(*engine);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: %1
    height: %2
    color: Tokens.pageBg
    PageContent { objectName: "content"; anchors.fill: parent; focus: true }
})")
                              .arg(width)
                              .arg(height)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/PageWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    // Lets coalesced rebuilds, bindings and the scene catch up.
    void settle() {
        // A page change takes a few turns: the header state, then the list
        // model, then the view's layout on the next frame.
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }

    QQuickItem* root() const { return window->contentItem(); }
    QQuickItem* find(const QString& name) const { return findItem(root(), name); }
    // Every visible item of that objectName, in tree order.
    QList<QQuickItem*> findAll(const QString& name) const {
        QList<QQuickItem*> out;
        collect(root(), name, out);
        return out;
    }

    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), button, modifiers, centre.toPoint());
        settle();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
        settle();
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        settle();
    }

    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        settle();
        window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Light and dark shots of the window as it is.
    void shootBoth(const QString& name) {
        Tokens* tokens = qiro::tokens(*engine);
        if (!tokens || qEnvironmentVariable("QIRO_SHOTS_DIR").isEmpty())
            return;
        const bool dark = tokens->dark();
        tokens->setDark(false);
        shoot(name + QStringLiteral("-light"));
        tokens->setDark(true);
        shoot(name + QStringLiteral("-dark"));
        tokens->setDark(dark);
        settle();
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

private:
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
        if (item->objectName() == name && item->isVisible())
            out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, name, out);
    }
};

}  // namespace qiro::test
