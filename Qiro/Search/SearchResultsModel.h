#pragma once
// The rows of the Search page: one per published hit of the page's lookup, in
// the lookup's order, replaced as a whole when a new run is published. Each
// row's texts are worked out from the store when the view asks for them, so a
// long list costs only the rows on screen. Main thread only.

#include "QiroCore/Store/TaskSearch.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class Store;

class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Search page")

public:
    enum Role {
        ResultIDRole = Qt::UserRole + 1,  // the task's or project's id, upper-case text
        IsProjectRole,                    // a project rather than a task
        TitleRole,                        // the task's title or the project's name
        NotesRole,                        // the task's description; "" for a project
        SubtitleRole,                     // "Task · Work", "Archived project", ...
        SymbolRole,                       // "circle", "checkmark.circle" or "folder"
    };

    explicit SearchResultsModel(const Store& store, QObject* parent = nullptr);

    void setResults(const QList<TaskSearch::Result>& results);
    const QList<TaskSearch::Result>& results() const { return m_results; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The subtitle of one result, from the store as it is now.
    static QString subtitle(const TaskSearch::Result& result, const Store& store);

private:
    const Store& m_store;
    QList<TaskSearch::Result> m_results;
};

}  // namespace qiro
