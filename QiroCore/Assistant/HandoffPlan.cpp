#include "QiroCore/Assistant/HandoffPlan.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Foundation/Quoted.h"

namespace qiro {

HandoffPlan HandoffPlan::make(const QString& title) {
    using OrloPlan::Owner;
    if (containsIgnoringCase(title, QStringLiteral("passport"))) {
        return {QStringLiteral("Check the expiry date, get a new photo, and prepare the renewal for your review."),
                {{QStringLiteral("passport-expiry"), QStringLiteral("Check the expiry date"), Owner::orlo},
                 {QStringLiteral("passport-photo"), QStringLiteral("Get a new photo"), Owner::you},
                 {QStringLiteral("passport-form"), QStringLiteral("Prepare the renewal form"), Owner::orlo},
                 {QStringLiteral("passport-mail"), QStringLiteral("Review and mail it with the fee"), Owner::you}}};
    }
    OrloPlan::Intent intent = OrloPlan::intent(title);
    if (intent == OrloPlan::Intent::task) intent = OrloPlan::Intent::planning;
    return {QStringLiteral("Prepare a plan for ") + quoted(title) +
                QStringLiteral(". Gather the details and outline the next steps, leaving final choices for you."),
            OrloPlan::steps(intent)};
}

}  // namespace qiro
