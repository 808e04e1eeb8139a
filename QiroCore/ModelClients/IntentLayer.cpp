#include "QiroCore/ModelClients/IntentLayer.h"

namespace qiro {

std::shared_ptr<const IntentLayer> IntentLayer::standard() {
    // The assistant's intent layer forwards here once it is part of the core.
    return nullptr;
}

}  // namespace qiro
