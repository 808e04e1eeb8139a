#include "Qiro/Rows/RowText.h"

#include "Qiro/Rows/LabelRun.h"
#include "Qiro/Rows/RowBoxAccessibility.h"
#include "Qiro/Text/RichText.h"

namespace qiro {

QString RowText::rich(const QString& text) const {
    return cachedRichText(text);
}

QString RowText::labelRun(const QStringList& labels) const {
    return qiro::labelRun(labels);
}

QVariantMap RowText::boxAccessibility(const QString& title, bool done, bool waiting, bool hasFace,
                                     bool takesBack) const {
    const RowBoxAccessibility a = rowBoxAccessibility(title, done, waiting, hasFace, takesBack);
    return {{QStringLiteral("label"), a.label},
            {QStringLiteral("value"), a.value},
            {QStringLiteral("actionName"), a.actionName},
            {QStringLiteral("action"), a.action}};
}

}  // namespace qiro
