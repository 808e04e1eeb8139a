#pragma once
// A short description and the steps of a task handed to the assistant, made
// from the task's title. A plain value; any thread.

#include "QiroCore/Assistant/OrloPlan.h"

#include <QList>
#include <QString>

namespace qiro {

struct HandoffPlan {
    QString description;
    QList<OrloPlan::Step> steps;

    // A title naming a passport (any letter case) gets the passport plan;
    // otherwise the title's request kind (a plain task counts as planning) gives
    // the steps, and the description quotes the title as given.
    static HandoffPlan make(const QString& title);

    friend bool operator==(const HandoffPlan&, const HandoffPlan&) = default;
};

}  // namespace qiro
