#include "Qiro/Platform/FileChooser.h"

#include "QiroCore/Foundation/Logging.h"

#include <QEventLoop>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

namespace qiro {

namespace {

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
        if (!request.folder.isEmpty())
            properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(request.folder));
        if (mode == kSaveFile && !request.fileName.isEmpty()) {
            const QString folder = request.folder.isEmpty() ? QString() : request.folder + u'/';
            properties.insert(QStringLiteral("selectedFile"), QUrl::fromLocalFile(folder + request.fileName));
            properties.insert(QStringLiteral("defaultSuffix"), QStringLiteral("json"));
        }
        if (QWindow* parent = m_parent ? m_parent() : nullptr)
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
        loop.exec(QEventLoop::DialogExec);
        if (!guard)
            return std::nullopt;
        accepted = guard->property("result").toInt() == 1;  // Dialog.Accepted
        const QUrl chosen = guard->property(folder ? "selectedFolder" : "selectedFile").toUrl();
        if (!accepted || !chosen.isLocalFile())
            return std::nullopt;
        return chosen.toLocalFile();
    }

    QPointer<QQmlEngine> m_engine;
    std::function<QWindow*()> m_parent;
};

}  // namespace

std::unique_ptr<FileChooser> FileChooser::createDefault(QQmlEngine& engine, std::function<QWindow*()> parent) {
    return std::make_unique<QuickFileChooser>(engine, std::move(parent));
}

}  // namespace qiro
