#pragma once
// The line a selected board card shows under its row:
// "Priority 2 · Work · home, errand · tomorrow 6pm". Pure.

#include "QiroCore/Model/TaskItem.h"

#include <QString>

namespace qiro::BoardCardText {

// `projectName` is empty when the project is not found.
QString detailLine(const TaskItem& task, const QString& projectName);

}  // namespace qiro::BoardCardText
