#include "Qiro/Search/SearchPage.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/CapturePalette/SearchLibrary.h"
#include "Qiro/Search/Search.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

SearchPage::SearchPage(QObject* parent) : QObject(parent) {}

Search* SearchPage::search() const { return m_search; }

void SearchPage::setSearch(Search* search) {
    if (assignInput(*this, m_search, search, &SearchPage::searchChanged, [this](Search* old) { follow(old); }))
        Q_EMIT stateChanged();
}

void SearchPage::follow(Search* old) {
    if (old) {
        disconnect(&old->store(), nullptr, this, nullptr);
        disconnect(old, nullptr, this, nullptr);
    }
    Search* const search = m_search;
    delete m_lookup;
    delete m_results;
    m_lookup = nullptr;
    m_results = nullptr;
    if (search) {
        m_lookup = new CommandBarLookup(std::nullopt, search->library().executor(), this);
        m_results = new SearchResultsModel(search->store(), this);
        connect(m_lookup, &CommandBarLookup::resultsChanged, this, [this] {
            m_results->setResults(m_lookup->results());
            Q_EMIT stateChanged();
        });
        for (auto signal : {&CommandBarLookup::resultQueryChanged, &CommandBarLookup::isReadyChanged,
                            &CommandBarLookup::includesCompletedChanged})
            connect(m_lookup, signal, this, &SearchPage::stateChanged);
        // Typing (or any change of the query) searches open items again.
        connect(search, &Search::queryChanged, this, [this] {
            m_lookup->update(m_search->query(), false);
            Q_EMIT stateChanged();
        });
        connect(&search->store(), &Store::snapshotChanged, this, &SearchPage::refresh);
        refresh();
    }
}

void SearchPage::refresh() {
    if (!m_search)
        return;
    m_lookup->update(m_search->query());
    m_lookup->prepare(m_search->library(), m_search->store());
}

QString SearchPage::countText() const {
    return Search::resultCountText(m_lookup ? m_lookup->resultCount() : 0);
}

QString SearchPage::emptyTitle() const {
    if (!isReady())
        return QStringLiteral("Searching…");
    if (!m_lookup->resultQuery().isEmpty())
        return QStringLiteral("No results");
    return QStringLiteral("Find a task or project");
}

bool SearchPage::showsCompletedButton() const {
    return m_search && m_lookup && !m_search->query().trimmed().isEmpty() && !m_lookup->includesCompleted();
}

void SearchPage::searchCompleted() {
    if (m_search)
        m_lookup->update(m_search->query(), true);
}

void SearchPage::openFirst() {
    if (!m_search)
        return;
    if (const std::optional<TaskSearch::Result> first = m_lookup->firstResult(m_search->query()))
        m_search->openResult(first->id(), first->project() != nullptr);
}

void SearchPage::open(int row) {
    if (!m_search || row < 0 || row >= m_results->results().size())
        return;
    const TaskSearch::Result& result = m_results->results().at(row);
    m_search->openResult(result.id(), result.project() != nullptr);
}

void SearchPage::clearQuery() {
    if (m_search) {
        m_search->setQuery(QString());
        m_search->raiseFocus();
    }
}

}  // namespace qiro
