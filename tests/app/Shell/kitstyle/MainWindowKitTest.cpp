// The application runs with the kit's Qt Quick Controls style: the main
// window holds no scroll bar but the kit's, and a scroll view made in its
// engine gets the kit's scroll bars.

#include "app/support/ShellFixture.h"

#include "Qiro/Shell/AppShell.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace qiro {
namespace {

bool derivesFrom(const QObject* object, QLatin1String prefix) {
    for (const QMetaObject* type = object->metaObject(); type; type = type->superClass())
        if (QLatin1String(type->className()).startsWith(prefix))
            return true;
    return false;
}

QStringList foreignScrollBars(QQuickItem* root) {
    QStringList found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if ((item->inherits("QQuickScrollBar") && !derivesFrom(item, QLatin1String("KivScrollBar"))) ||
            (item->inherits("QQuickScrollIndicator") && !derivesFrom(item, QLatin1String("KivScrollIndicator"))))
            found << QString::fromLatin1(item->metaObject()->className());
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

using MainWindowKit = test::ShellFixture;

TEST_F(MainWindowKit, EveryScrollBarIsTheKits) {
    std::unique_ptr<AppShell> started = startShell();
    AppShell& shell = *started;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.mainWindow()));
    EXPECT_THAT(foreignScrollBars(shell.mainWindow()->contentItem()), ::testing::IsEmpty());

    QQmlComponent component(shell.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\n"
                      "ScrollView { width: 100; height: 100\n Column { Repeater { model: 40; Text { text: \"row\" } } } }",
                      QUrl(QStringLiteral("qrc:/qiro-tests/View.qml")));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    auto* item = qobject_cast<QQuickItem*>(view.get());
    item->setParentItem(shell.mainWindow()->contentItem());
    int kit = 0;
    std::function<void(QQuickItem*)> count = [&](QQuickItem* i) {
        kit += derivesFrom(i, QLatin1String("KivScrollBar"));
        for (QQuickItem* child : i->childItems())
            count(child);
    };
    count(item);
    EXPECT_GE(kit, 1);
    EXPECT_THAT(foreignScrollBars(item), ::testing::IsEmpty());
}

}  // namespace
}  // namespace qiro
