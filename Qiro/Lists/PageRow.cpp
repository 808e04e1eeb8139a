#include "Qiro/Lists/PageRow.h"

namespace qiro {

bool operator==(const PageRow& a, const PageRow& b) {
    return sameKey(a, b) && a.task == b.task && a.depth == b.depth && a.title == b.title &&
           a.detail == b.detail && a.accent == b.accent && a.collapsed == b.collapsed && a.archived == b.archived &&
           a.position == b.position && a.addProject == b.addProject && a.addSection == b.addSection &&
           a.addDay == b.addDay && a.addDayWords == b.addDayWords && a.gap == b.gap;
}

}  // namespace qiro
