#pragma once
// What Kiv reads about one task, as the task's views show it: the small
// wordings the reads line, the description hints and the brief views share.
// The context itself is compiled fresh from the store on every call
// (compileTaskContext).
//
// Main thread only, except the pure wordings.

#include "QiroCore/Assistant/StoredTaskContext.h"
#include "QiroCore/Model/KivContext.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Handoffs;
class SidePane;
class Store;
class TaskItem;

// "Kiv reads the first 8,000 characters" (the locale's grouping).
QString readLimitText(int characters);
// "Differs from Home brief: “Mornings only” This task wins."
QString differenceText(const ContextDifference& difference, const QString& winner);
// The first line of About me or the brief that contradicts `text` (the
// description as shown, saved or not).
std::optional<ContextDifference> descriptionDifference(const Store& store, const TaskItem& task,
                                                       const QString& text);
// "Reads Description and Home brief and About me"; "Run details" for none.
QString readsLineText(const QList<KivContext::Layer>& layers);
// The task is in Kiv's hands: an open hand-off, else status working; never once completed.
bool taskIsWithKiv(const Handoffs& handoffs, const TaskItem& task);
// Where the owner writes a layer: the task project's brief for "brief", the
// settings pane (About me) for "about"; nothing for the description or a task
// the store lost.
void openLayerSource(const Store& store, SidePane& sidePane, const QUuid& taskID, const QString& kind);

}  // namespace qiro
