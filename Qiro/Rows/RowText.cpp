#include "Qiro/Rows/RowText.h"

#include "Qiro/Rows/RichText.h"

namespace qiro {

QString RowText::rich(const QString& text) const {
    return cachedRichText(text);
}

}  // namespace qiro
