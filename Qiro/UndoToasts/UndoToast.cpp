#include "Qiro/UndoToasts/UndoToast.h"

#include "QiroCore/Foundation/Json.h"

namespace qiro {

QString UndoToast::idText() const {
    return id.isNull() ? QString() : uuidString(id);
}

}  // namespace qiro
