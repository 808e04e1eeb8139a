#pragma once
// The hand-offs a model key is working on: open, not samples, and only while
// hand-offs do not go to the server. Signing out takes these back, so the
// sign-out question counts the same set.

#include <QList>
#include <QUuid>

namespace qiro {

class AppModel;

QList<QUuid> openDirectHandoffs(const AppModel& model);

}  // namespace qiro
