#include "Qiro/Rows/LabelRun.h"

namespace qiro {

QString labelRun(const QStringList& labels) {
    QStringList names;
    names.reserve(labels.size());
    for (const QString& label : labels) {
        QString name = label.toHtmlEscaped();
        name.replace(u' ', QStringLiteral("&nbsp;"));
        names << name;
    }
    // By number: StyledText knows few named entities.
    return names.join(QStringLiteral("&#8195;"));
}

}  // namespace qiro
