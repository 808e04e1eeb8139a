#include "Qiro/Search/Search.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/SearchLibrary.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

Search::Search(Store& store, Features features, std::shared_ptr<BackgroundExecutor> executor, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_features(features),
      m_library(new SearchLibrary(std::move(executor), this)) {}

Search::~Search() = default;

void Search::setQuery(const QString& query) {
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

void Search::raiseFocus() {
    ++m_focusRequest;
    Q_EMIT focusRequestChanged();
}

void Search::focus() {
    m_features.navigator.openInPane(std::nullopt);
    // The capture card or the command bar over the page would hide the field.
    CapturePalette& capture = m_features.capture;
    if (capture.palettePresented() || capture.capturePanelPresented())
        capture.closePalette();
    m_features.navigator.showPage(Destination::fixed(Destination::Kind::search));
    raiseFocus();
}

void Search::openResult(const QUuid& id, bool isProject) {
    if (isProject) {
        const std::optional<Project> project = m_store.project(id);
        if (!project)
            return;
        m_features.navigator.showPage(project->isInbox ? Destination::fixed(Destination::Kind::inbox)
                                                       : Destination::project(project->id));
        return;
    }
    if (!m_store.task(id))
        return;
    m_features.preferences.noteRecentTask(id);
    m_features.selection.setSelectedTask(id);
    m_features.navigator.openInPane(id);
}

QString Search::resultCountText(int count) {
    return plural::counted(count, u"result", u"results");
}

}  // namespace qiro
