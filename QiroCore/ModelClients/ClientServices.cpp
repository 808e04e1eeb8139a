#include "QiroCore/ModelClients/ClientServices.h"

#include <stdexcept>

namespace qiro {

const IntentLayer& ClientServices::intentLayer() const {
    if (!intents)
        throw std::logic_error("the model client has no intent layer");
    return *intents;
}

}  // namespace qiro
