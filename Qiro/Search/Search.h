#pragma once
// The Search page's lasting state and its commands: the query, which stays
// while the page is away (Talk's tools type into it too), the request to
// focus the field, the shared index per store revision, the main menu's
// search command and opening a result.
//
// Used by the Search page (qml/search as `AppModel.search`, and SearchPage),
// the shell's search command and Talk's page tools. It shows pages and opens
// tasks through the page navigator, and notes an opened task as a recent one
// in the preferences.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store and the features it reaches outlive it.

#include "Qiro/Roles/SearchQuery.h"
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
class PageNavigator;
class Preferences;
class Selection;
class Store;

class Search final : public QObject, public SearchQuery {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    // What the search reaches of the rest.
    struct Features {
        CapturePalette& capture;
        Selection& selection;
        PageNavigator& navigator;
        Preferences& preferences;
    };

    // No executor: Qt's global thread pool builds the index.
    Search(Store& store, Features features, std::shared_ptr<BackgroundExecutor> executor, QObject* parent);
    ~Search() override;

    Store& store() const { return m_store; }
    // The index the pages' lookups share, one per store revision.
    SearchLibrary& library() const { return *m_library; }

    const QString& query() const { return m_query; }
    void setQuery(const QString& query) override;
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
    Features m_features;
    SearchLibrary* m_library = nullptr;  // a child
    QString m_query;
    qint64 m_focusRequest = 0;
};

}  // namespace qiro
