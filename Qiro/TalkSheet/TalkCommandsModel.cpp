#include "Qiro/TalkSheet/TalkCommandsModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Talk/TalkState.h"

#include <QVariantMap>

namespace qiro {

TalkCommandsModel::TalkCommandsModel(QObject* parent) : QObject(parent) {}

TalkState* TalkCommandsModel::talk() const {
    return m_talk;
}

void TalkCommandsModel::setTalk(TalkState* talk) {
    const bool changed = assignInput(*this, m_talk, talk, &TalkCommandsModel::talkChanged, [this](TalkState* old) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
        if (m_talk)
            connect(m_talk, &TalkState::archiveChanged, this, &TalkCommandsModel::commandsChanged);
    });
    if (changed)
        Q_EMIT commandsChanged();
}

QVariantList TalkCommandsModel::commands() const {
    QVariantList out;
    if (!m_talk)
        return out;
    for (const TalkCommand& command : m_talk->archive().commands)
        out.append(QVariantMap{{QStringLiteral("id"), idText(command.id)},
                               {QStringLiteral("name"), command.name},
                               {QStringLiteral("sentence"), command.sentence}});
    return out;
}

}  // namespace qiro
