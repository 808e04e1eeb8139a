#include "Qiro/Boards/SectionRules.h"

#include <algorithm>

namespace qiro::SectionRules {

bool canMove(const ProjectSection& section, const QList<ProjectSection>& unarchived, int delta) {
    if (section.isArchived())
        return false;
    if (unarchived.isEmpty() || delta == 0)
        return true;
    return delta < 0 ? unarchived.constFirst().id != section.id : unarchived.constLast().id != section.id;
}

std::optional<qsizetype> movedIndex(const QUuid& sectionID, const QList<ProjectSection>& unarchived, int delta) {
    for (qsizetype i = 0; i < unarchived.size(); ++i) {
        if (unarchived.at(i).id == sectionID)
            return i + delta;
    }
    return std::nullopt;
}

std::optional<QUuid> dragged(const ProjectSection& section) {
    if (section.isPlaceholder() || section.isArchived())
        return std::nullopt;
    return section.id;
}

bool acceptsDrop(const std::optional<QUuid>& dragged, const ProjectSection& target, const QList<ProjectSection>& all) {
    if (!dragged || *dragged == target.id)
        return false;
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const ProjectSection& s) { return s.id == *dragged; });
    if (it == all.cend())
        return false;
    if (it->isArchived() || target.isArchived())
        return false;
    if (it->projectID != target.projectID)
        return false;
    return !target.isPlaceholder();
}

}  // namespace qiro::SectionRules
