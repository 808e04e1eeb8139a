#include "Qiro/TalkSheet/TalkCommandsModel.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Talk/TalkState.h"

#include <QVariantMap>

namespace qiro {

TalkCommandsModel::TalkCommandsModel(QObject* parent) : QObject(parent) {}

void TalkCommandsModel::setAppModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model->talk(), nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model->talk(), &TalkState::archiveChanged, this, &TalkCommandsModel::commandsChanged);
    Q_EMIT appModelChanged();
    Q_EMIT commandsChanged();
}

QVariantList TalkCommandsModel::commands() const {
    QVariantList out;
    if (!m_model)
        return out;
    for (const TalkCommand& command : m_model->talk()->archive().commands)
        out.append(QVariantMap{{QStringLiteral("id"), idText(command.id)},
                               {QStringLiteral("name"), command.name},
                               {QStringLiteral("sentence"), command.sentence}});
    return out;
}

}  // namespace qiro
