#pragma once
// The keyboard order of a page shown as a board: a project board's columns
// left to right, each card followed by the subtasks it shows; a collection
// board's groups in order, each task once.

#include <QList>
#include <QUuid>

namespace qiro {

struct PageSources;

namespace BoardPageOrder {

QList<QUuid> taskOrder(const PageSources& sources);

}  // namespace BoardPageOrder

}  // namespace qiro
