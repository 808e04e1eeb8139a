#include "Qiro/ViewRequests/TaskReveal.h"

#include "QiroCore/Foundation/Json.h"

namespace qiro {

QString TaskReveal::idText() const {
    return id.isNull() ? QString() : uuidString(id);
}

QString TaskReveal::requestText() const {
    return request.isNull() ? QString() : uuidString(request);
}

}  // namespace qiro
