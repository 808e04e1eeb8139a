#include "Qiro/Model/WindowCover.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"

namespace qiro {

bool WindowCover::surfaceOver() const {
    const SidePane& pane = *m_model.sidePane();
    return pane.openTask() || m_model.briefs()->briefOpen() || m_model.capture()->palettePresented() ||
           pane.checkTask();
}

bool WindowCover::keysElsewhere() const {
    return m_model.page()->filtersPresented() || m_model.capture()->capturePanelPresented() ||
           m_model.completion()->pressedTask() || m_model.accountMenu()->accountMenuPresented();
}

}  // namespace qiro
