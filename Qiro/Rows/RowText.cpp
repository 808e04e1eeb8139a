#include "Qiro/Rows/RowText.h"

#include "Qiro/Rows/LabelRun.h"
#include "Qiro/Text/RichText.h"

namespace qiro {

QString RowText::rich(const QString& text) const {
    return cachedRichText(text);
}

QString RowText::labelRun(const QStringList& labels) const {
    return qiro::labelRun(labels);
}

}  // namespace qiro
