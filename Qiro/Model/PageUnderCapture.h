#pragma once
// The root's page around the capture palette: the page and its projection, the
// selection and the side pane, all made before the palette.

#include "Qiro/Roles/CapturePage.h"

namespace qiro {

class Page;
class PageProjector;
class Selection;
class SidePane;

class PageUnderCapture final : public CapturePage {
public:
    PageUnderCapture(Page& page, PageProjector& projector, Selection& selection, SidePane& pane)
        : m_page(page), m_projector(projector), m_selection(selection), m_pane(pane) {}

    void uncoverPage() override;
    void retainAddedTask(const TaskItem& task) override;
    void deselectAfterAdd() override;
    bool pageShows(const TaskItem& task) const override;

private:
    Page& m_page;
    PageProjector& m_projector;
    Selection& m_selection;
    SidePane& m_pane;
};

}  // namespace qiro
