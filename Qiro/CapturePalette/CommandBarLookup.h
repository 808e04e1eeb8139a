#pragma once
// The running search of one page: it takes the index from the search library,
// runs each query on the background executor and publishes only the hits of
// the latest query. Typing costs one cheap main-thread step (store, count,
// start); a search whose generation is no longer current is dropped when it
// comes back, however late. A query typed before the index arrived is
// answered when it does.
//
// `results` notifies on every publish (even the same hits); the other observed
// fields only on a change. Main thread only.

#include "Qiro/CapturePalette/SearchLibrary.h"
#include "QiroCore/Store/TaskSearch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qiro {

class Store;

class CommandBarLookup final : public QObject {
    Q_OBJECT

    Q_PROPERTY(QString resultQuery READ resultQuery NOTIFY resultQueryChanged)
    Q_PROPERTY(QStringList labels READ labels NOTIFY labelsChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged)
    Q_PROPERTY(bool includesCompleted READ includesCompleted NOTIFY includesCompletedChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)

public:
    // `limit`: at most that many published hits; none for all.
    explicit CommandBarLookup(std::optional<int> limit = std::nullopt,
                              std::shared_ptr<BackgroundExecutor> executor = {}, QObject* parent = nullptr);

    const QList<TaskSearch::Result>& results() const { return m_results; }
    int resultCount() const { return static_cast<int>(m_results.size()); }
    const QString& resultQuery() const { return m_resultQuery; }
    const QStringList& labels() const { return m_labels; }
    bool isReady() const { return m_isReady; }
    bool includesCompleted() const { return m_includesCompleted; }
    const QString& query() const { return m_query; }
    int generation() const { return m_generation; }

    // Fetches the index of the store's current revision from the library and
    // installs it; a later prepare supersedes an earlier one still waiting.
    void prepare(SearchLibrary& library, const Store& store);
    // Stops a prepare still waiting (its index is never installed).
    void cancelPrepare() { ++m_prepareGeneration; }
    void install(const TaskSearch& index, const QStringList& labels);
    // A new query; `includesCompleted` none keeps the current choice. Returns at once.
    void update(const QString& query, std::optional<bool> includesCompleted = std::nullopt);
    // The first hit of `query` now, without the limit; none without an index.
    std::optional<TaskSearch::Result> firstResult(const QString& query) const;

Q_SIGNALS:
    void resultsChanged();
    void resultQueryChanged();
    void labelsChanged();
    void isReadyChanged();
    void includesCompletedChanged();

private:
    void publish(QList<TaskSearch::Result> hits, const QString& query);

    QList<TaskSearch::Result> m_results;
    QString m_resultQuery;
    QStringList m_labels;
    bool m_isReady = false;
    bool m_includesCompleted = false;
    std::shared_ptr<const TaskSearch> m_index;
    QString m_query;
    int m_generation = 0;
    std::optional<int> m_limit;
    std::shared_ptr<BackgroundExecutor> m_executor;
    int m_prepareGeneration = 0;
};

}  // namespace qiro
