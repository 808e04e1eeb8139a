#pragma once
// Asking the owner for a file to read or a place to write one. The Linux
// implementation is Qt Quick Dialogs' FileDialog: the desktop's own chooser
// through the XDG desktop portal where one runs (PortalTheme), else Qt's own
// chooser, which opens in the request's folder (home without one), offers
// the suggested name, keeps the name typed over it and says "Save" when
// saving. Tests hand in a fake.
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
        QString folder;           // where it starts; empty: the home folder
        QString fileName;         // the suggested name (saving only); its extension is added to a name typed without one
        QWindow* over = nullptr;  // the window it opens over; none: the main window
    };

    virtual ~FileChooser() = default;

    // The chosen file's local path; none when the owner cancelled.
    virtual std::optional<QString> chooseFileToOpen(const Request& request) = 0;
    virtual std::optional<QString> chooseFileToSave(const Request& request) = 0;
    // A folder to read (the calendar's .ics folder): the folder the owner is
    // in when choosing, not a subfolder merely highlighted there; none when
    // cancelled. The request's name filters pick the files listed beside the
    // folders, for the owner to see (they cannot be chosen themselves).
    virtual std::optional<QString> chooseFolder(const Request&) { return std::nullopt; }

    // FileDialog made in `engine`, transient for what `parent` gives when asked.
    static std::unique_ptr<FileChooser> createDefault(QQmlEngine& engine, std::function<QWindow*()> parent);
};

}  // namespace qiro
