#include "QiroCore/ModelClients/LocalModel.h"

namespace qiro {

QString LocalModel::shortName() const {
    for (const QStringView piece : QStringView(name).split(u':', Qt::SkipEmptyParts))
        return piece.toString();
    return name;
}

const QList<LocalModel>* LocalState::models() const {
    const Ready* ready = std::get_if<Ready>(&m_value);
    return ready ? &ready->models : nullptr;
}

}  // namespace qiro
