#pragma once
// The wordings and the changed test of the used receipt (what Kiv read and
// used for a run), worked out from the receipt and the store at the moment
// they are asked for. Main thread only for `layerChanged`; the rest is pure.

#include "QiroCore/Model/ContextReceipt.h"

#include <QString>

#include <optional>

namespace qiro {

class Store;
class TaskItem;

namespace UsedReceipt {

// "Your OpenRouter key", "On this computer · llama3", "Kiv's server".
QString routeText(const ContextReceipt& receipt);
// "Public web search · 3 searches"; none for no searches.
std::optional<QString> searchText(const ContextReceipt& receipt);
// "Read the first 8,000 of 9,120 characters"; none when the layer went whole.
std::optional<QString> readFirstText(const ContextReceipt::Layer& layer);
// The words of the layer's source now differ from what was read (by fingerprint).
bool layerChanged(const ContextReceipt::Layer& layer, const TaskItem& task, const Store& store);

}  // namespace UsedReceipt
}  // namespace qiro
