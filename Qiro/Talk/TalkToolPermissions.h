#pragma once
// The dispatcher's refusal of a change the owner's sentence rules out (a
// sentence that only asks something, or says "don't", "never", "keep"): the
// sentence the owner reads. What the sentence permits is the owner's request's
// to say (OwnerRequestVerdict).
//
// Any thread.

#include <QString>

namespace qiro::TalkToolPermissions {

// "Please ask explicitly for that change."
const QString& askExplicitlyText();

}  // namespace qiro::TalkToolPermissions
