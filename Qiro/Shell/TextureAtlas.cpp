#include "Qiro/Shell/TextureAtlas.h"

#include <QByteArray>
#include <QtGlobal>

namespace qiro {

void limitTextureAtlas() {
    constexpr const char* kSide = "512";
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH"))
        qputenv("QSG_ATLAS_WIDTH", kSide);
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", kSide);
}

}  // namespace qiro
