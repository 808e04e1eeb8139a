#pragma once
// The rules of a section header: which menu moves apply, where a move by one
// goes, and whether a dragged header may be dropped onto another. Positions
// count only a project's unarchived sections, since the store reorders among
// those. Pure functions.

#include "QiroCore/Model/ProjectSection.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace qiro::SectionRules {

// `unarchived`: the project's unarchived sections in order. False for an
// archived section, the first moving up and the last moving down.
bool canMove(const ProjectSection& section, const QList<ProjectSection>& unarchived, int delta);
// The index to move to, none when the section is not among `unarchived`.
std::optional<qsizetype> movedIndex(const QUuid& sectionID, const QList<ProjectSection>& unarchived, int delta);

// What a header drag carries: none for the placeholder and archived sections.
std::optional<QUuid> dragged(const ProjectSection& section);

// A dragged section may land on `target` when it is set, another section,
// exists in `all`, neither is archived, both share a project and the target
// is not the placeholder.
bool acceptsDrop(const std::optional<QUuid>& dragged, const ProjectSection& target, const QList<ProjectSection>& all);

}  // namespace qiro::SectionRules
