// The grid's companions made from their files: a file that does not load
// leaves the grid without that companion and is reported once, however often
// the grid asks for it again.

#include "GridRig.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>

#include <functional>

namespace qiro::test {
namespace {

QStringList& caught() {
    static QStringList messages;
    return messages;
}

void catchMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    caught() << message;
}

class CompanionTest : public GridTest {
protected:
    CompanionTest() { QQmlEngine::setContextForObject(&grid, engine.rootContext()); }

    // How many messages name `file` while `run` runs.
    int warningsNaming(const QString& file, const std::function<void()>& run) {
        caught().clear();
        const QtMessageHandler previous = qInstallMessageHandler(&catchMessage);
        run();
        qInstallMessageHandler(previous);
        int count = 0;
        for (const QString& message : std::as_const(caught()))
            count += message.contains(file) ? 1 : 0;
        return count;
    }

    QQmlEngine engine;
};

TEST_F(CompanionTest, AMissingCheckboxFileWarnsOncePerFile) {
    taskBlock(9 * 60, 10 * 60, QStringLiteral("Write report"));
    const QString missing = QStringLiteral("/nonexistent/qiro-grid-test/MissingCheckbox.qml");
    grid.setProperty("checkboxSource", QUrl::fromLocalFile(missing));

    // Every page update asks for the checkbox again.
    EXPECT_EQ(warningsNaming(missing, [&] {
        show();
        show();
        taskBlock(11 * 60, 12 * 60, QStringLiteral("Call back"));
        show();
    }), 1);
    EXPECT_EQ(grid.findChildren<QQuickItem*>().size(), 0) << "no checkbox without its file";

    // Another missing file has its own warning.
    const QString other = QStringLiteral("/nonexistent/qiro-grid-test/OtherCheckbox.qml");
    grid.setProperty("checkboxSource", QUrl::fromLocalFile(other));
    EXPECT_EQ(warningsNaming(other, [&] {
        show();
        show();
    }), 1);
}

}  // namespace
}  // namespace qiro::test
