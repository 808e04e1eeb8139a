#include "Qiro/Search/SearchPage.h"

#include "Qiro/Model/AppModel.h"

#include "Qiro/CommandPaletteModel/SearchLibrary.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

SearchPage::SearchPage(QObject* parent) : QObject(parent) {}

AppModel* SearchPage::appModel() const { return m_model; }

void SearchPage::setAppModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model)
        disconnect(&m_model->store(), nullptr, this, nullptr);
    delete m_lookup;
    delete m_results;
    m_lookup = nullptr;
    m_results = nullptr;
    m_model = model;
    if (model) {
        m_lookup = new CommandBarLookup(std::nullopt, model->searchLibrary().executor(), this);
        m_results = new SearchResultsModel(model->store(), this);
        connect(m_lookup, &CommandBarLookup::resultsChanged, this, [this] {
            m_results->setResults(m_lookup->results());
            Q_EMIT stateChanged();
        });
        for (auto signal : {&CommandBarLookup::resultQueryChanged, &CommandBarLookup::isReadyChanged,
                            &CommandBarLookup::includesCompletedChanged})
            connect(m_lookup, signal, this, &SearchPage::stateChanged);
        // Typing (or any change of the query) searches open items again.
        connect(model, &AppModel::searchQueryChanged, this, [this] {
            m_lookup->update(m_model->searchQuery(), false);
            Q_EMIT stateChanged();
        });
        connect(&model->store(), &Store::snapshotChanged, this, &SearchPage::refresh);
        refresh();
    }
    Q_EMIT appModelChanged();
    Q_EMIT stateChanged();
}

void SearchPage::refresh() {
    if (!m_model)
        return;
    m_lookup->update(m_model->searchQuery());
    m_lookup->prepare(m_model->searchLibrary(), m_model->store());
}

QString SearchPage::countText() const {
    return AppModel::resultCountText(m_lookup ? m_lookup->resultCount() : 0);
}

QString SearchPage::emptyTitle() const {
    if (!isReady())
        return QStringLiteral("Searching…");
    if (!m_lookup->resultQuery().isEmpty())
        return QStringLiteral("No results");
    return QStringLiteral("Find a task or project");
}

bool SearchPage::showsCompletedButton() const {
    return m_model && m_lookup && !m_model->searchQuery().trimmed().isEmpty() && !m_lookup->includesCompleted();
}

void SearchPage::searchCompleted() {
    if (m_model)
        m_lookup->update(m_model->searchQuery(), true);
}

void SearchPage::openFirst() {
    if (!m_model)
        return;
    if (const std::optional<TaskSearch::Result> first = m_lookup->firstResult(m_model->searchQuery()))
        m_model->openSearchResult(first->id(), first->project() != nullptr);
}

void SearchPage::open(int row) {
    if (!m_model || row < 0 || row >= m_results->results().size())
        return;
    const TaskSearch::Result& result = m_results->results().at(row);
    m_model->openSearchResult(result.id(), result.project() != nullptr);
}

void SearchPage::clearQuery() {
    if (m_model) {
        m_model->setSearchQuery(QString());
        m_model->raiseSearchFocus();
    }
}

}  // namespace qiro
