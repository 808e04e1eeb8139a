#pragma once
// The Search page's lasting state and its commands: the query, which stays
// while the page is away (Talk's tools type into it too), the request to
// focus the field, the shared index per store revision, the main menu's
// search command and opening a result.
//
// Used by the Search page (qml/search as `AppModel.search`, and SearchPage),
// the shell's search command and Talk's page tools. What it needs of the rest
// (showing a page, the open task, the recent tasks) comes through `Hooks`,
// set by the application model.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store, the capture palette and the selection outlive it.

#include "Qiro/Base/Destination.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class BackgroundExecutor;
class CapturePalette;
class SearchLibrary;
class Selection;
class Store;

class Search final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    // What the search asks of the rest; an unset hook does nothing.
    struct Hooks {
        std::function<void(const Destination&)> showPage;
        // Opens the task in the side pane; none closes it.
        std::function<void(const std::optional<QUuid>&)> openTask;
        std::function<void(const QUuid&)> noteRecentTask;
    };

    // No executor: Qt's global thread pool builds the index.
    Search(Store& store, CapturePalette& capture, Selection& selection, std::shared_ptr<BackgroundExecutor> executor,
           Hooks hooks, QObject* parent);
    ~Search() override;

    Store& store() const { return m_store; }
    // The index the pages' lookups share, one per store revision.
    SearchLibrary& library() const { return *m_library; }

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    // Raised by one on each request to focus the field, even when the page shows.
    qint64 focusRequest() const { return m_focusRequest; }
    void raiseFocus();

    // The main menu's search command: the Search page with its field focused.
    void focus();
    // A project result shows its page; a task result opens in the side pane.
    void openResult(const QUuid& id, bool isProject);
    // "1 result", "12 results".
    static QString resultCountText(int count);

Q_SIGNALS:
    void queryChanged();
    void focusRequestChanged();

private:
    Store& m_store;
    CapturePalette& m_capture;
    Selection& m_selection;
    Hooks m_hooks;
    SearchLibrary* m_library = nullptr;  // a child
    QString m_query;
    qint64 m_focusRequest = 0;
};

}  // namespace qiro
