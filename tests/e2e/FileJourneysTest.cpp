// Files as a person moves them with the real program: an export saved where a
// path typed into the chooser's name field points (from home, absolute, or
// from the folder the chooser shows), each confirmed with where it went, and
// the files and the data still there after Ctrl+Q and a new start.

#include "JourneyFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qiro::e2e {
namespace {

const QString kFileButton = QStringLiteral("push button");

class FileJourneys : public JourneyFixture {
protected:
    // Export from the main menu, typing `typed` over the suggested name.
    void exportTo(const QString& typed) {
        click(kFileButton, QStringLiteral("Main Menu"));
        click(kFileButton, QStringLiteral("Data"));
        click(kFileButton, QStringLiteral("Export Tasks and Projects\u2026"));
        find(kFileButton, QStringLiteral("Documents"));
        const Element name = find([](const Element& e) {
            return e.role == QLatin1String("text") && e.is(Element::enabled)
                   && !e.description.startsWith(QLatin1String("Task name"));
        }, QStringLiteral("the chooser's file name field"));
        click(name);
        key("a", {"Control_L"});
        desktop().type(typed);
        // The field holds the whole path, as typed.
        const Element field = find([&](const Element& e) {
            return e.role == QLatin1String("text") && e.extents == name.extents;
        }, QStringLiteral("the name field again"));
        if (run().accessibility().text(field) != typed)
            fail(QStringLiteral("the name field holds \"%1\", not the typed \"%2\"")
                     .arg(run().accessibility().text(field), typed));
        shoot(QStringLiteral("typed-path"));
        click(kFileButton, QStringLiteral("Save"));
    }

    // The export file at `path`, once it is there: its tasks' titles.
    QStringList exportedTitles(const QString& path) {
        waitForStore([&](const StoreFile&) { return QFileInfo(path).size() > 0; },
                     QStringLiteral("the export file ") + path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the export at %1 cannot be read").arg(path));
        const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        QStringList titles;
        for (const QJsonValue& title : document.value(QStringLiteral("tasks")).toObject().value(QStringLiteral("c")).toArray())
            titles << title.toString();
        return titles;
    }
};

TEST_F(FileJourneys, ExportGoesWhereATypedPathPointsAndSaysWhere) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Pack the tent"), QStringLiteral("Book the ferry")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two tasks"));

    const QString home = run().home();
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Backups")));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents/Trips")));
    const QString absolute = scratchPath() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(absolute));

    struct Case {
        QString typed;
        QString written;  // where the file must land
        QString said;     // the place the notice names
    };
    const Case cases[] = {
        {QStringLiteral("~/Backups/from-home.json"), home + QStringLiteral("/Backups/from-home.json"),
         QStringLiteral("~/Backups/from-home.json")},
        {absolute + QStringLiteral("/absolute.json"), absolute + QStringLiteral("/absolute.json"),
         absolute + QStringLiteral("/absolute.json")},
        // The chooser shows Documents: a relative path starts there.
        {QStringLiteral("Trips/relative"), home + QStringLiteral("/Documents/Trips/relative.json"),
         QStringLiteral("~/Documents/Trips/relative.json")},
    };
    for (const Case& c : cases) {
        exportTo(c.typed);
        const QStringList titles = exportedTitles(c.written);
        EXPECT_TRUE(titles.contains(QStringLiteral("Pack the tent")) && titles.contains(QStringLiteral("Book the ferry")))
            << c.written.toStdString() << " holds " << titles.join(", ").toStdString();
        // Nothing went to the folder shown under the path's last part instead.
        if (!c.written.startsWith(home + QStringLiteral("/Documents/"))) {
            EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Documents/") + QFileInfo(c.written).fileName()))
                << "written into the folder shown";
        }
        findStarting(QStringLiteral("Exported 2 tasks to \u201C") + c.said + QStringLiteral("\u201D"));
        find(kFileButton, QStringLiteral("Show Folder"));
        shoot(QStringLiteral("export-notice"));
        expectAlive(QStringLiteral("export to ") + c.typed);
    }

    quitAndRestart();
    for (const Case& c : cases)
        EXPECT_TRUE(QFileInfo::exists(c.written)) << c.written.toStdString();
    EXPECT_EQ(store().taskCount(), 2);
    quit();
}

}  // namespace
}  // namespace qiro::e2e
