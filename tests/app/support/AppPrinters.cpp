#include "support/Printers.h"

#include "Qiro/Base/Destination.h"

#include <gtest/gtest.h>

namespace qiro {

void PrintTo(const Destination& destination, std::ostream* out) {
    *out << "Destination(" << destination.kindName().toStdString();
    if (!destination.id().isNull())
        *out << ' ' << destination.idText().toStdString();
    if (!destination.label().isEmpty())
        *out << ' ' << ::testing::PrintToString(destination.label());
    *out << ')';
}

}  // namespace qiro
