#include "Qiro/Model/Navigation.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"

namespace qiro {

Destination Navigation::page() const { return m_model.page()->destination(); }

void Navigation::showPage(const Destination& page) { m_model.page()->setDestination(page); }

QList<QUuid> Navigation::pageTaskOrder() const { return m_model.pageTaskOrder(); }

std::optional<QUuid> Navigation::openTask() const { return m_model.sidePane()->openTask(); }

void Navigation::openInPane(const std::optional<QUuid>& taskID) { m_model.sidePane()->setOpenTask(taskID); }

}  // namespace qiro
