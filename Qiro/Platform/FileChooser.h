#pragma once
// Asking the owner for a file to read or a place to write one. The Linux
// implementation is Qt Quick Dialogs' FileDialog, which goes through the
// desktop portal where the platform theme offers it; tests hand in a fake.
//
// Both calls block in a nested event loop until the owner answers, like the
// modal dialogs they sit between. Main thread only.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QWindow;

namespace qiro {

class FileChooser {
public:
    struct Request {
        QString message;          // what the chooser is for, shown as its title
        QStringList nameFilters;  // "Kiv export (*.json)"; the first is selected
        QString folder;           // where it starts; empty: the desktop's choice
        QString fileName;         // the suggested name (saving only)
    };

    virtual ~FileChooser() = default;

    // The chosen file's local path; none when the owner cancelled.
    virtual std::optional<QString> chooseFileToOpen(const Request& request) = 0;
    virtual std::optional<QString> chooseFileToSave(const Request& request) = 0;
    // A folder to read (the calendar's .ics folder); none when cancelled.
    virtual std::optional<QString> chooseFolder(const Request&) { return std::nullopt; }

    // FileDialog made in `engine`, transient for what `parent` gives when asked.
    static std::unique_ptr<FileChooser> createDefault(QQmlEngine& engine, std::function<QWindow*()> parent);
};

}  // namespace qiro
