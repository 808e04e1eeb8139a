#pragma once
// The Inbox page beside the side pane in an offscreen window, laid out by the
// shell's layout, over a real model: what the main window shows of a task
// opened from the list.

#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"
#include "app/support/PageFakes.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <QUrl>

namespace qiro::test {

class PaneWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    }
    void TearDown() override {
        host.reset();
        window.reset();
    }

    void open(int width = 1200, int height = 780) {
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *rig.model);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: %1
    height: %2
    color: Tokens.pageBg
    ShellLayout {
        objectName: "layout"
        anchors.fill: parent
        paneOpen: AppModel.sidePane.paneShown
        Rectangle { color: Tokens.sidebarBg }
        Rectangle { color: Tokens.divider }
        PageContent { objectName: "content"; focus: true }
        TaskPane { objectName: "pane" }
    }
})")
                              .arg(width)
                              .arg(height)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/PaneWindow.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    QQuickItem* find(const QString& name) const { return findVisibleItem(window->contentItem(), name); }
    QQuickItem* findAny(const QString& name) const { return findItem(window->contentItem(), name); }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), button, Qt::NoModifier, centre.toPoint());
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window.get(), k, mods);
        settle();
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
        settle();
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
    // The task's detail as the owner first sees it: the lower area (subtasks
    // and record) is made when the detail is first laid out.
    bool detailShown(const QUuid& task) const {
        QQuickItem* d = find(QStringLiteral("taskDetail"));
        return d && d->property("taskID").toString() == id(task) && d->property("lower").value<QQuickItem*>();
    }
    QString id(const QUuid& task) const { return task.toString(QUuid::WithoutBraces).toUpper(); }
    // Opens the task from its list row, as the owner does.
    void openFromList(const QString& title) {
        for (QQuickItem* row : rows()) {
            if (row->property("title").toString() == title || row->property("shownTitle").toString() == title) {
                click(row);
                return;
            }
        }
        // The row's own text is the title.
        QQuickItem* text = nullptr;
        collectTitle(window->contentItem(), title, text);
        ASSERT_NE(text, nullptr) << "no row shows " << title.toStdString();
        click(text);
    }
    QList<QQuickItem*> rows() const {
        QList<QQuickItem*> out;
        collect(window->contentItem(), QStringLiteral("taskRow"), out);
        return out;
    }
    void shoot(const QString& name) {
        if (qEnvironmentVariable("QIRO_SHOTS_DIR").isEmpty())
            return;
        for (bool dark : {false, true}) {
            tokens(*engine)->setDark(dark);
            settle();
            QTest::qWait(250);  // the pane's fade
            saveWindowShot(*window, name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        }
        tokens(*engine)->setDark(false);
        settle();
    }

    // A small window of its own on the pane's engine (open() first), holding
    // one control under test; returns the item named `objectName`.
    QQuickItem* showHost(const QString& qml, const QString& objectName) {
        QQmlComponent component(engine.get());
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/test/Host.qml")));
        host.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(host) << component.errorString().toStdString();
        if (!host)
            return nullptr;
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        settle();
        return findItem(host->contentItem(), objectName);
    }

    ModelRig rig{listPageOptions()};
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickWindow> host;

private:
    static void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& out) {
        if (!root->isVisible())
            return;
        if (root->objectName() == name)
            out << root;
        for (QQuickItem* child : root->childItems())
            collect(child, name, out);
    }
    static void collectTitle(QQuickItem* root, const QString& title, QQuickItem*& found) {
        if (found || !root->isVisible())
            return;
        if (root->property("text").toString() == title && root->inherits("QQuickText")) {
            found = root;
            return;
        }
        for (QQuickItem* child : root->childItems())
            collectTitle(child, title, found);
    }
};

}  // namespace qiro::test
