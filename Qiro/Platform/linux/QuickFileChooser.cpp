#include "Qiro/Platform/FileChooser.h"

#include "Qiro/Platform/linux/ChooserNameKeeper.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace qiro {

namespace {

// The space kept free around the chooser inside the window.
constexpr int kChooserMargin = 24;

QQuickItem* itemNamed(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    return nullptr;
}

// The popup of Qt Quick Dialogs' own chooser once it is open, found from its
// title in the window's overlay (the items its QML declares are its QObject
// children); none when the platform shows a desktop chooser.
QObject* ownChooser(QWindow* parent) {
    auto* window = qobject_cast<QQuickWindow*>(parent);
    if (!window)
        return nullptr;
    QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    QObject* at = itemNamed(root, QStringLiteral("dialogTitleBarLabel"));
    for (; at; at = at->parent())
        if (at->inherits("QQuickFileDialogImpl") || at->inherits("QQuickFolderDialogImpl"))
            return at;
    return nullptr;
}

// Qt's chooser draws with the application palette, where a selected row's
// text is white on a pale highlight: it gets the program's own colours
// instead, its selected row tinted as the program's rows are.
void applyAppearance(QObject& popup, bool dark) {
    auto* palette = popup.property("palette").value<QObject*>();
    if (!palette)
        return;
    using T = Tokens::Theme;
    const auto set = [&](const char* role, T colour) { palette->setProperty(role, Tokens::theme(colour, dark)); };
    set("window", T::Background);
    set("windowText", T::Ink);
    set("base", T::DeepBackground);
    set("alternateBase", T::Surface);
    set("text", T::Ink);
    set("button", T::Surface);
    set("buttonText", T::Ink);
    set("brightText", T::StrongInk);
    set("light", T::SurfaceAlt);
    set("midlight", T::Surface);
    set("mid", T::Hairline);
    set("dark", T::StrongHairline);
    set("shadow", T::Scrim);
    set("highlight", T::SelectionTint);
    set("highlightedText", T::Ink);
    set("placeholderText", T::FaintInk);
    set("toolTipBase", T::Surface);
    set("toolTipText", T::Ink);
}

// Qt's chooser is 600x400 whatever the window, which cuts its title and its
// filter: it takes most of the window instead (within limits a person can
// still take in), and follows the window when it is resized. Its title
// wraps rather than being cut.
void fitToWindow(QObject& popup, const QQuickWindow& window) {
    const auto span = [](int window, int least, int most) {
        const int room = std::max(0, window - 2 * kChooserMargin);
        return std::min(room, std::clamp(int(window * 0.8), least, most));
    };
    popup.setProperty("width", span(window.width(), 600, 1040));
    popup.setProperty("height", span(window.height(), 420, 780));
}

// The patterns of name filters such as "Calendar files (*.ics *.ICS)".
QStringList patternsOf(const QStringList& nameFilters) {
    QStringList patterns;
    for (const QString& filter : nameFilters) {
        const qsizetype open = filter.lastIndexOf(u'(');
        const qsizetype close = filter.lastIndexOf(u')');
        const QString inside = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
        patterns += inside.split(u' ', Qt::SkipEmptyParts);
    }
    return patterns;
}

// Qt's folder chooser lists folders only: with name filters it lists the
// files they match too, so the owner sees which folder holds them.
void showMatchingFiles(QObject& popup, const QStringList& nameFilters) {
    const QStringList patterns = patternsOf(nameFilters);
    if (patterns.isEmpty())
        return;
    auto* list = popup.findChild<QQuickItem*>(QStringLiteral("folderDialogListView"));
    auto* model = list ? list->property("model").value<QObject*>() : nullptr;
    QQuickItem* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!model || !rows)
        return;
    // A file's row is shown dimmed and takes no click or key: the chooser
    // would treat it as a folder to walk into.
    const auto dimFiles = [rows] {
        for (QQuickItem* row : rows->childItems()) {
            const QUrl file = row->property("file").toUrl();
            if (file.isLocalFile() && !QFileInfo(file.toLocalFile()).isDir() && row->isEnabled()) {
                row->setEnabled(false);
                row->setOpacity(0.6);
            }
        }
    };
    QObject::connect(rows, &QQuickItem::childrenChanged, rows, dimFiles);
    model->setProperty("showDirsFirst", true);
    model->setProperty("nameFilters", patterns);
    model->setProperty("showFiles", true);
    dimFiles();
}

void wrapTitle(QWindow* parent) {
    auto* window = qobject_cast<QQuickWindow*>(parent);
    if (!window)
        return;
    QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    if (QQuickItem* title = itemNamed(root, QStringLiteral("dialogTitleBarLabel"))) {
        title->setProperty("elide", 3);     // Text.ElideNone
        title->setProperty("wrapMode", 1);  // Text.WordWrap
    }
}

// FileDialog's fileMode values (QQuickFileDialog::FileMode).
constexpr int kOpenFile = 0;
constexpr int kSaveFile = 2;
constexpr int kFolder = -1;  // FolderDialog rather than a FileDialog mode

class QuickFileChooser final : public FileChooser {
public:
    QuickFileChooser(QQmlEngine& engine, std::function<QWindow*()> parent)
        : m_engine(&engine), m_parent(std::move(parent)) {}

    std::optional<QString> chooseFileToOpen(const Request& request) override { return run(request, kOpenFile); }
    std::optional<QString> chooseFileToSave(const Request& request) override { return run(request, kSaveFile); }
    std::optional<QString> chooseFolder(const Request& request) override { return run(request, kFolder); }

private:
    std::optional<QString> run(const Request& request, int mode) {
        if (!m_engine)
            return std::nullopt;
        QQmlComponent component(m_engine);
        const bool folder = mode == kFolder;
        component.setData(folder ? "import QtQuick.Dialogs\nFolderDialog {}\n" : "import QtQuick.Dialogs\nFileDialog {}\n",
                          QUrl());
        QVariantMap properties{{QStringLiteral("title"), request.message}};
        if (!folder) {
            properties.insert(QStringLiteral("fileMode"), mode);
            properties.insert(QStringLiteral("nameFilters"), request.nameFilters);
        }
        // Qt's own chooser would start in the working folder.
        const QString start = request.folder.isEmpty() ? QDir::homePath() : request.folder;
        properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(start));
        // Its accept button says "Open" whatever the mode unless told.
        properties.insert(QStringLiteral("acceptLabel"), mode == kSaveFile ? QStringLiteral("Save")
                                                         : folder          ? QStringLiteral("Choose")
                                                                           : QStringLiteral("Open"));
        // Qt 6.4 refuses a selectedFile that does not exist yet: the
        // suggested name goes into its own chooser's name field below.
        const QString suffix = QFileInfo(request.fileName).suffix();
        if (mode == kSaveFile && !suffix.isEmpty())
            properties.insert(QStringLiteral("defaultSuffix"), suffix);
        QWindow* parent = request.over ? request.over : m_parent ? m_parent() : nullptr;
        if (parent)
            properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(parent));
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties(properties));
        if (!dialog) {
            qCWarning(lcLaunch) << "Couldn't make the file chooser" << component.errors();
            return std::nullopt;
        }
        QEventLoop loop;
        bool accepted = false;
        QObject::connect(dialog.get(), SIGNAL(accepted()), &loop, SLOT(quit()));
        QObject::connect(dialog.get(), SIGNAL(rejected()), &loop, SLOT(quit()));
        QObject::connect(dialog.get(), &QObject::destroyed, &loop, &QEventLoop::quit);
        QPointer<QObject> guard(dialog.get());
        QMetaObject::invokeMethod(dialog.get(), "open");
        // Qt's own chooser (no desktop one): its popup, made by open().
        const QPointer<QObject> own = ownChooser(parent);
        QPointer<ChooserNameKeeper> keeper;
        if (own && mode == kSaveFile) {
            own->setProperty("fileName", request.fileName);
            if (QObject* field = own->findChild<QObject*>(QStringLiteral("fileNameTextField")))
                keeper = new ChooserNameKeeper(*own, *field, request.fileName, dialog.get());
        }
        if (auto* window = qobject_cast<QQuickWindow*>(parent); own && window) {
            fitToWindow(*own, *window);
            const auto refit = [own, window] {
                if (own)
                    fitToWindow(*own, *window);
            };
            QObject::connect(window, &QWindow::widthChanged, dialog.get(), refit);
            QObject::connect(window, &QWindow::heightChanged, dialog.get(), refit);
            wrapTitle(parent);
        }
        // Always the light set: the Basic style draws parts of the chooser
        // (the path bar, the labels) with roles it does not take from the
        // popup's palette, so a dark set leaves them unreadable.
        if (own)
            applyAppearance(*own, false);
        if (own && folder)
            showMatchingFiles(*own, request.nameFilters);
        loop.exec(QEventLoop::DialogExec);
        if (!guard)
            return std::nullopt;
        accepted = guard->property("result").toInt() == 1;  // Dialog.Accepted
        if (!accepted)
            return std::nullopt;
        QString path;
        if (own && mode == kSaveFile && keeper) {
            // What the person sees: the name or path in the field, read from
            // the folder shown (Qt 6.4's selectedFile can still hold a file
            // picked before).
            const QUrl shown = own->property("currentFolder").toUrl();
            if (!shown.isLocalFile())
                return std::nullopt;
            path = keeper->typedPath();
            // No name: the folder itself, which the caller cannot write and says so.
            if (path.isEmpty())
                return shown.toLocalFile();
        } else if (own && folder) {
            // The folder shown. Qt's chooser highlights the first subfolder of
            // every folder walked into, and its selectedFolder is that one.
            const QUrl shown = own->property("currentFolder").toUrl();
            if (!shown.isLocalFile())
                return std::nullopt;
            path = shown.toLocalFile();
            // A listed file walked into (a double click) stands for its folder.
            if (QFileInfo(path).isFile())
                path = QFileInfo(path).absolutePath();
        } else {
            const QUrl chosen = guard->property(folder ? "selectedFolder" : "selectedFile").toUrl();
            if (!chosen.isLocalFile())
                return std::nullopt;
            path = chosen.toLocalFile();
        }
        // A name typed without an extension gets the suggested one, as the
        // desktop's choosers do.
        if (mode == kSaveFile && !suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += u'.' + suffix;
        return path;
    }

    QPointer<QQmlEngine> m_engine;
    std::function<QWindow*()> m_parent;
};

}  // namespace

std::unique_ptr<FileChooser> FileChooser::createDefault(QQmlEngine& engine, std::function<QWindow*()> parent) {
    return std::make_unique<QuickFileChooser>(engine, std::move(parent));
}

}  // namespace qiro
