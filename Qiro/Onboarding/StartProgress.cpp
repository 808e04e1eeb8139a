#include "Qiro/Onboarding/StartProgress.h"

#include "Qiro/Base/ModelLogging.h"

namespace qiro {

Json StartProgress::toJson() const {
    Json object = Json::object();
    if (task)
        object["task"] = task->toString(QUuid::WithoutBraces).toUpper().toStdString();
    if (gave)
        object["gave"] = *gave;
    if (finished)
        object["finished"] = *finished;
    return object;
}

std::optional<StartProgress> StartProgress::fromJson(const std::optional<Json>& value) {
    if (!value)
        return std::nullopt;
    if (!value->is_object()) {
        qCWarning(lcModel) << "start progress is not an object; read as none";
        return std::nullopt;
    }
    StartProgress progress;
    if (const auto it = value->find("task"); it != value->end()) {
        const QUuid id = it->is_string() ? QUuid(QString::fromStdString(it->get<std::string>())) : QUuid();
        if (id.isNull())
            qCWarning(lcModel) << "start progress: task is no UUID; read as absent";
        else
            progress.task = id;
    }
    const auto flag = [&](const char* key, std::optional<bool>& field) {
        const auto it = value->find(key);
        if (it == value->end())
            return;
        if (it->is_boolean())
            field = it->get<bool>();
        else
            qCWarning(lcModel) << "start progress:" << key << "is not a Boolean; read as absent";
    };
    flag("gave", progress.gave);
    flag("finished", progress.finished);
    return progress;
}

}  // namespace qiro
