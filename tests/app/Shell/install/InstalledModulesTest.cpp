// Every QML module the program loads at run time is installed. The program's
// own QML files (built into it), the inline components it makes (the file
// chooser) and the file choosers Qt Quick Dialogs falls back to without a
// desktop portal import modules, and those modules' qmldir files import
// more. A module whose qmldir is missing from Qt's QML import path, or whose
// required plug-in is missing beside it, fails only when a person reaches
// the page or dialog that imports it (the export's chooser crashed so), so
// the whole graph is resolved here against the installed import path. The
// checker itself is shown to name a module removed from a mirrored path.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>

namespace qiro {
namespace {

// The program's own modules, built in under this resource prefix.
const QString kOwnModules = QStringLiteral(":/qt/qml");
// The file chooser's inline component imports these (QuickFileChooser.cpp).
const QStringList kInlineImports{QStringLiteral("QtQuick.Dialogs")};
// Qt Quick Dialogs' own choosers, loaded when no native one is offered.
const QString kDialogFallbacks = QStringLiteral("QtQuick/Dialogs/quickimpl/qml");

QString text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// "import QtQuick.Controls 2.15 as C" -> QtQuick.Controls; quoted (folder and
// script) imports are the program's own files.
QStringList importsOfQml(const QString& source) {
    static const QRegularExpression line(QStringLiteral(R"(^\s*import\s+([A-Za-z_][\w.]*))"),
                                         QRegularExpression::MultilineOption);
    QStringList modules;
    for (auto it = line.globalMatch(source); it.hasNext();)
        modules << it.next().captured(1);
    return modules;
}

struct Qmldir {
    QStringList imports;  // import, default import and depends lines; optional imports are other platforms'
    QStringList requiredPlugins;
};

Qmldir parseQmldir(const QString& source) {
    Qmldir out;
    for (const QString& raw : source.split(u'\n')) {
        const QStringList words = raw.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 2 && (words[0] == QLatin1String("import") || words[0] == QLatin1String("depends")))
            out.imports << words[1];
        else if (words.size() >= 3 && words[0] == QLatin1String("default") && words[1] == QLatin1String("import"))
            out.imports << words[2];
        else if (words.size() >= 2 && words[0] == QLatin1String("plugin"))
            out.requiredPlugins << words[1];
    }
    return out;
}

QString modulePath(const QString& module) {
    return QString(module).replace(u'.', u'/');
}

// Resolves every module reached from `roots` (module -> who imports it)
// against `importPath`, the program's own modules against its resources.
// Returns one line per missing module or plug-in.
QStringList missingModules(const QString& importPath, QMap<QString, QString> roots) {
    QStringList missing;
    QSet<QString> seen;
    QMap<QString, QString> queue = std::move(roots);
    while (!queue.isEmpty()) {
        const QString module = queue.firstKey();
        const QString importedBy = queue.take(module);
        if (seen.contains(module))
            continue;
        seen.insert(module);
        QString folder = kOwnModules + u'/' + modulePath(module);
        if (!QFileInfo::exists(folder + QStringLiteral("/qmldir")))
            folder = importPath + u'/' + modulePath(module);
        if (!QFileInfo::exists(folder + QStringLiteral("/qmldir"))) {
            missing << module + QStringLiteral(" (imported by ") + importedBy + u')';
            continue;
        }
        const Qmldir qmldir = parseQmldir(text(folder + QStringLiteral("/qmldir")));
        for (const QString& plugin : qmldir.requiredPlugins) {
            if (!folder.startsWith(u':') &&
                !QFileInfo::exists(folder + QStringLiteral("/lib") + plugin + QStringLiteral(".so")))
                missing << module + QStringLiteral(": plug-in lib") + plugin + QStringLiteral(".so");
        }
        for (const QString& next : qmldir.imports)
            if (!seen.contains(next) && !queue.contains(next))
                queue.insert(next, module + QStringLiteral("'s qmldir"));
    }
    return missing;
}

// Every module the program's QML, its inline components and Qt's fallback
// choosers import, with one file that imports it.
QMap<QString, QString> rootImports(const QString& importPath) {
    QMap<QString, QString> roots;
    const auto addFile = [&](const QString& path) {
        for (const QString& module : importsOfQml(text(path)))
            roots.insert(module, path);
    };
    for (QDirIterator it(kOwnModules, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        addFile(it.next());
    for (const QString& module : kInlineImports)
        roots.insert(module, QStringLiteral("the file chooser"));
    roots.insert(QStringLiteral("QtQuick.Dialogs.quickimpl"), QStringLiteral("Qt Quick Dialogs' own choosers"));
    for (QDirIterator it(importPath + u'/' + kDialogFallbacks, {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        addFile(it.next());
    return roots;
}

TEST(InstalledModules, EveryModuleTheProgramImportsIsInstalled) {
    const QString importPath = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    const QMap<QString, QString> roots = rootImports(importPath);
    // The walk saw the program: its own modules and what its pages use.
    for (const char* module : {"Qiro", "QiroDesign", "QtQuick.Controls", "Qt.labs.folderlistmodel"})
        EXPECT_TRUE(roots.contains(QString::fromLatin1(module))) << module;
    const QStringList missing = missingModules(importPath, roots);
    EXPECT_TRUE(missing.isEmpty()) << "missing from " << importPath.toStdString()
                                   << " (install them in scripts/install-deps.sh):\n"
                                   << missing.join(u'\n').toStdString();
}

// A copy of `from` made of links, without the folder `left` (relative).
void mirrorWithout(const QString& from, const QString& to, const QString& left, const QString& at = {}) {
    QDir().mkpath(to + u'/' + at);
    const QDir source(from + u'/' + at);
    for (const QString& name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString relative = at.isEmpty() ? name : at + u'/' + name;
        if (relative == left)
            continue;
        if (left.startsWith(relative + u'/'))
            mirrorWithout(from, to, left, relative);
        else
            QFile::link(from + u'/' + relative, to + u'/' + relative);
    }
}

struct Removal {
    const char* folder;
    const char* module;
};

class InstalledModulesChecker : public ::testing::TestWithParam<Removal> {};

TEST_P(InstalledModulesChecker, NamesAModuleMissingFromTheImportPath) {
    const QString importPath = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    QTemporaryDir mirror;
    ASSERT_TRUE(mirror.isValid());
    mirrorWithout(importPath, mirror.path(), QString::fromLatin1(GetParam().folder));
    const QStringList missing = missingModules(mirror.path(), rootImports(importPath));
    const QString module = QString::fromLatin1(GetParam().module);
    const bool named = std::any_of(missing.cbegin(), missing.cend(),
                                   [&](const QString& line) { return line.startsWith(module + u' '); });
    EXPECT_TRUE(named) << "reported: " << missing.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Removed, InstalledModulesChecker,
                         ::testing::Values(Removal{"Qt/labs/folderlistmodel", "Qt.labs.folderlistmodel"},
                                           Removal{"QtQuick/Shapes", "QtQuick.Shapes"},
                                           Removal{"QtQuick/Controls/Basic", "QtQuick.Controls.Basic"}),
                         [](const ::testing::TestParamInfo<Removal>& info) {
                             return QString::fromLatin1(info.param.module).remove(u'.').toStdString();
                         });

}  // namespace
}  // namespace qiro
