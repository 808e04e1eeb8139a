#include "Qiro/Boards/BoardCardText.h"

namespace qiro::BoardCardText {

QString detailLine(const TaskItem& task, const QString& projectName) {
    static const QString dot = QStringLiteral(" \u00B7 ");
    const QString labels = task.labels().isEmpty() ? QStringLiteral("No labels") : task.labels().join(QStringLiteral(", "));
    const QString due = task.due() ? task.due()->string : QStringLiteral("No date");
    return QStringLiteral("Priority ") + QString::number(rawValue(task.priority())) + dot + projectName + dot + labels +
           dot + due;
}

}  // namespace qiro::BoardCardText
