#include "Qiro/TaskChat/UsedReceipt.h"

#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/ModelClients/LocalModel.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Plural.h"

#include <QLocale>

namespace qiro::UsedReceipt {

QString routeText(const ContextReceipt& receipt) {
    switch (receipt.route) {
    case ContextReceipt::Route::openRouter:
        return QStringLiteral("Your OpenRouter key");
    case ContextReceipt::Route::localModel:
        if (receipt.model && !receipt.model->isEmpty())
            return QStringLiteral("On this computer \u00B7 ") + LocalModel{*receipt.model}.shortName();
        return QStringLiteral("On this computer");
    case ContextReceipt::Route::hosted:
        return QStringLiteral("Kiv's server");
    }
    return {};
}

std::optional<QString> searchText(const ContextReceipt& receipt) {
    if (!receipt.searches || *receipt.searches < 1)
        return std::nullopt;
    const qint64 n = *receipt.searches;
    return QStringLiteral("Public web search \u00B7 ") + plural::counted(n, u"search", u"searches");
}

std::optional<QString> readFirstText(const ContextReceipt::Layer& layer) {
    if (!layer.isClipped())
        return std::nullopt;
    const QLocale locale;
    return QStringLiteral("Read the first ") + locale.toString(qint64(layer.sent)) + QStringLiteral(" of ") +
           locale.toString(qint64(layer.characters)) + QStringLiteral(" characters");
}

bool layerChanged(const ContextReceipt::Layer& layer, const TaskItem& task, const Store& store) {
    QString now;
    switch (layer.kind) {
    case KivContext::Kind::about:
        now = store.aboutMe();
        break;
    case KivContext::Kind::brief:
        if (layer.source)
            if (const auto project = store.project(*layer.source))
                now = project->brief.value_or(QString());
        break;
    case KivContext::Kind::notes:
        if (const auto current = store.task(task.id()))
            now = current->description();
        break;
    }
    return ContextCompiler::fingerprint(now) != layer.fingerprint;
}

}  // namespace qiro::UsedReceipt
