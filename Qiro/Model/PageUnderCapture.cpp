#include "Qiro/Model/PageUnderCapture.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"

namespace qiro {

void PageUnderCapture::uncoverPage() {
    m_pane.setCheckTask(std::nullopt);
    m_page.setFiltersPresented(false);
}

void PageUnderCapture::retainAddedTask(const TaskItem& task) {
    m_page.retainAddedTask(task);
}

void PageUnderCapture::deselectAfterAdd() {
    if (!m_pane.openTask())
        m_selection.setSelectedTask(std::nullopt);
    m_selection.setEditingTask(std::nullopt);
}

bool PageUnderCapture::pageShows(const TaskItem& task) const {
    return m_projector.currentPageShows(task);
}

}  // namespace qiro
