#include "Qiro/Search/Search.h"

#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/CommandPaletteModel/SearchLibrary.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

Search::Search(Store& store, CapturePalette& capture, Selection& selection,
               std::shared_ptr<BackgroundExecutor> executor, Hooks hooks, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_capture(capture),
      m_selection(selection),
      m_hooks(std::move(hooks)),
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
    if (m_hooks.openTask)
        m_hooks.openTask(std::nullopt);
    // The capture card or the command bar over the page would hide the field.
    if (m_capture.palettePresented() || m_capture.capturePanelPresented())
        m_capture.closePalette();
    if (m_hooks.showPage)
        m_hooks.showPage(Destination::fixed(Destination::Kind::search));
    raiseFocus();
}

void Search::openResult(const QUuid& id, bool isProject) {
    if (isProject) {
        const std::optional<Project> project = m_store.project(id);
        if (!project || !m_hooks.showPage)
            return;
        m_hooks.showPage(project->isInbox ? Destination::fixed(Destination::Kind::inbox)
                                          : Destination::project(project->id));
        return;
    }
    if (!m_store.task(id))
        return;
    if (m_hooks.noteRecentTask)
        m_hooks.noteRecentTask(id);
    m_selection.setSelectedTask(id);
    if (m_hooks.openTask)
        m_hooks.openTask(id);
}

QString Search::resultCountText(int count) {
    return plural::counted(count, u"result", u"results");
}

}  // namespace qiro
