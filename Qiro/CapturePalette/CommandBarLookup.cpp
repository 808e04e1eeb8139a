#include "Qiro/CapturePalette/CommandBarLookup.h"

#include "QiroCore/Store/Store.h"

#include <QPointer>

namespace qiro {

CommandBarLookup::CommandBarLookup(std::optional<int> limit, std::shared_ptr<BackgroundExecutor> executor,
                                   QObject* parent)
    : QObject(parent),
      m_limit(limit ? std::optional<int>(std::max(0, *limit)) : std::nullopt),
      m_executor(executor ? std::move(executor) : BackgroundExecutor::threadPool()) {}

void CommandBarLookup::prepare(SearchLibrary& library, const Store& store) {
    const int prepare = ++m_prepareGeneration;
    QPointer<CommandBarLookup> self(this);
    library.index(store, this, [self, prepare](SearchLibrary::ContentsPtr contents) {
        if (!self || self->m_prepareGeneration != prepare)
            return;  // cancelled or superseded
        self->install(contents->index, contents->labels);
    });
}

void CommandBarLookup::install(const TaskSearch& index, const QStringList& labels) {
    m_index = std::make_shared<const TaskSearch>(index);
    if (m_labels != labels) {
        m_labels = labels;
        Q_EMIT labelsChanged();
    }
    if (!m_isReady) {
        m_isReady = true;
        Q_EMIT isReadyChanged();
    }
    update(m_query);
}

void CommandBarLookup::update(const QString& query, std::optional<bool> includesCompleted) {
    m_query = query;
    if (includesCompleted && *includesCompleted != m_includesCompleted) {
        m_includesCompleted = *includesCompleted;
        Q_EMIT includesCompletedChanged();
    }
    const int generation = ++m_generation;
    if (!m_index || query.trimmed().isEmpty()) {
        if (!m_results.isEmpty()) {
            m_results.clear();
            Q_EMIT resultsChanged();
        }
        if (!m_resultQuery.isEmpty()) {
            m_resultQuery.clear();
            Q_EMIT resultQueryChanged();
        }
        return;
    }
    QPointer<CommandBarLookup> self(this);
    m_executor->run([self, index = m_index, query, completed = m_includesCompleted, limit = m_limit, generation] {
        QList<TaskSearch::Result> hits = index->search(query, completed);
        if (limit && hits.size() > *limit)
            hits.erase(hits.begin() + *limit, hits.end());
        if (!self)
            return;
        postToMain(self.data(), [self, hits = std::move(hits), query, generation]() mutable {
            if (self && self->m_generation == generation)
                self->publish(std::move(hits), query);
        });
    });
}

void CommandBarLookup::publish(QList<TaskSearch::Result> hits, const QString& query) {
    m_results = std::move(hits);
    Q_EMIT resultsChanged();
    if (m_resultQuery != query) {
        m_resultQuery = query;
        Q_EMIT resultQueryChanged();
    }
}

std::optional<TaskSearch::Result> CommandBarLookup::firstResult(const QString& query) const {
    if (!m_index)
        return std::nullopt;
    const QList<TaskSearch::Result> hits = m_index->search(query, m_includesCompleted);
    if (hits.isEmpty())
        return std::nullopt;
    return hits.first();
}

}  // namespace qiro
