#pragma once
// The kit's real modal dialog, answered by the test: every dialog shown is
// recorded and answered by the next queued answer, a button index to click or
// -1 for Escape. With nothing queued it is answered with Escape and counted
// as unexpected.

#include "app/support/AppTestSupport.h"

#include "QiroDesign/Controls/KivModal.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlEngine>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace qiro::test {

// One dialog as it was shown.
struct Shown {
    QString title;
    QString detail;
    QStringList buttons;
};

// An engine with the design module installed, ready before anything looks up
// a QML type of it (a type looked up first keeps the module from registering).
struct DesignEngine {
    DesignEngine() { installDesign(engine); }
    QQmlEngine engine;
};

class DialogDriver {
public:
    // Long enough for a loaded machine.
    static constexpr int kPatience = 20000;

    explicit DialogDriver(QQmlEngine& engine) : m_engine(engine) {
        KivModal* modal = engine.singletonInstance<KivModal*>(qmlTypeId("QiroDesign", 1, 0, "KivModal"));
        EXPECT_NE(modal, nullptr);
        if (modal)
            QObject::connect(modal, &KivModal::shown, modal, [this](QWindow* panel) { answer(panel); });
    }

    // What a flow calls to ask (no window to centre on).
    int ask(const QString& title, const QString& detail, const QStringList& buttons) {
        return KivModal::run(m_engine, nullptr, title, detail, buttons);
    }

    std::deque<int> answers;
    QList<Shown> shown;
    int unexpected = 0;

private:
    void answer(QWindow* window) {
        auto* panel = qobject_cast<QQuickWindow*>(window);
        ASSERT_NE(panel, nullptr);
        shown << Shown{panel->property("dialogTitle").toString(), panel->property("detail").toString(),
                       panel->property("buttonTitles").toStringList()};
        int choice = -1;
        if (answers.empty()) {
            ++unexpected;
        } else {
            choice = answers.front();
            answers.pop_front();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        shoot(*panel);
        if (choice < 0) {
            panel->requestActivate();
            QQuickItem* card = findItem(panel->contentItem(), QStringLiteral("kivModalCard"));
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return card->hasActiveFocus(); }, kPatience));
            QTest::keyClick(panel, Qt::Key_Escape);
            return;
        }
        QQuickItem* button = findItem(panel->contentItem(), QStringLiteral("kivModalButton%1").arg(choice));
        ASSERT_NE(button, nullptr);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // With QIRO_SHOTS_DIR set, the panel in both appearances, for a person to look at.
    void shoot(QQuickWindow& panel) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        Tokens* design = tokens(m_engine);
        if (folder.isEmpty() || !design)
            return;
        const bool wasDark = design->dark();
        QString name = panel.property("dialogTitle").toString().left(32);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        for (const bool dark : {false, true}) {
            design->setDark(dark);
            panel.grabWindow().save(folder + QStringLiteral("/dialog-") + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        }
        design->setDark(wasDark);
    }

    QQmlEngine& m_engine;
};

}  // namespace qiro::test
