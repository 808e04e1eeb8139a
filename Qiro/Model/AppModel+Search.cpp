// The Search page's commands on the application model: focusing the page
// from the menu and opening a result. The query itself is `searchQuery`, so it
// outlives the page.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Selection/Selection.h"

#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

void AppModel::focusSearch() {
    setOpenTask(std::nullopt);
    // The capture card or the command bar over the page would hide the field.
    if (m_capture->palettePresented() || m_capture->capturePanelPresented())
        m_capture->closePalette();
    setDestination(Destination::fixed(Destination::Kind::search));
    raiseSearchFocus();
}

void AppModel::openSearchResult(const QUuid& id, bool isProject) {
    if (isProject) {
        const std::optional<Project> project = m_store.project(id);
        if (!project)
            return;
        setDestination(project->isInbox ? Destination::fixed(Destination::Kind::inbox)
                                        : Destination::project(project->id));
        return;
    }
    if (!m_store.task(id))
        return;
    noteRecentTask(id);
    m_selection->setSelectedTask(id);
    setOpenTask(id);
}

QString AppModel::resultCountText(int count) {
    return plural::counted(count, u"result", u"results");
}

}  // namespace qiro
