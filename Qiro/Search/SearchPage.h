#pragma once
// The Search page's state while it is on screen: its own lookup (no limit)
// over the search's shared index, driven by the search's query. Each change
// of the query searches open items only; each store change searches the query
// again and then installs the index of the new revision, so the list follows
// the data without typing. The page object lives as long as the page shows; a
// new visit starts a new lookup (not ready, completed tasks left out) while
// the query stays with the search.
//
// Main thread only.

#include "Qiro/CapturePalette/CommandBarLookup.h"
#include "Qiro/Search/SearchResultsModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Search;

class SearchPage : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Search/Search.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Search* search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(qiro::SearchResultsModel* results READ results NOTIFY searchChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY stateChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    // The empty list's title: "Searching…", "No results" or "Find a task or project".
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY stateChanged)
    Q_PROPERTY(bool showsCompletedButton READ showsCompletedButton NOTIFY stateChanged)

public:
    explicit SearchPage(QObject* parent = nullptr);

    Search* search() const;
    void setSearch(Search* search);
    SearchResultsModel* results() const { return m_results; }
    CommandBarLookup* lookup() const { return m_lookup; }

    bool isReady() const { return m_lookup && m_lookup->isReady(); }
    bool hasResults() const { return m_lookup && m_lookup->resultCount() > 0; }
    QString countText() const;
    QString emptyTitle() const;
    bool showsCompletedButton() const;

    // "Search completed tasks": the query again, completed tasks included.
    Q_INVOKABLE void searchCompleted();
    // Return in the field: opens the first hit of the query, if any.
    Q_INVOKABLE void openFirst();
    // A click on a row.
    Q_INVOKABLE void open(int row);
    // The clear button.
    Q_INVOKABLE void clearQuery();

Q_SIGNALS:
    void searchChanged();
    void stateChanged();

private:
    void follow(Search* old);
    void refresh();

    QPointer<Search> m_search;
    CommandBarLookup* m_lookup = nullptr;   // a child
    SearchResultsModel* m_results = nullptr;  // a child
};

}  // namespace qiro
