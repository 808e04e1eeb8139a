// The grid's companions made from their files: a file that does not load
// leaves the grid without that companion and is reported once, however often
// the grid asks for it again.

#include "GridRig.h"

#include "support/LogCapture.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <functional>

namespace qiro::test {
namespace {

class CompanionTest : public GridTest {
protected:
    CompanionTest() { QQmlEngine::setContextForObject(&grid, engine.rootContext()); }

    // How many messages name `file` while `run` runs.
    int warningsNaming(const QString& file, const std::function<void()>& run) {
        QList<testsupport::LogCapture::Line> lines;
        {
            const testsupport::LogCapture log;
            run();
            lines = log.lines();
        }
        int count = 0;
        for (const testsupport::LogCapture::Line& line : std::as_const(lines))
            count += line.message.contains(file) ? 1 : 0;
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
