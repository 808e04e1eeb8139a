#pragma once
// One model request of an agent turn: the step's JSON request text and an
// optional note (a correction for this step only) in, the model's reply bytes
// out. The caller's implementation reserves and settles spend around it and
// picks the provider; the loop knows nothing of providers.

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qiro {

using TalkStep = std::function<QCoro::Task<QByteArray>(QString input, std::optional<QString> note)>;

}  // namespace qiro
