#pragma once
// Field text normalisation: models write dates in ISO form and tuck priorities
// into date or schedule texts ("2026-03-05 p2"). Before such a text reaches the
// date parser, ISO days become month/day/year and a priority token comes out.
// Pure; any thread.

#include "QiroCore/Model/Priority.h"

#include <QString>
#include <optional>

namespace qiro::TalkFieldText {

struct Normalized {
    QString text;
    std::optional<Priority> priority;
    friend bool operator==(const Normalized&, const Normalized&) = default;
};

// "2026-03-05" -> "3/5/2026"; then, when a priority token ("p2", "priority 1",
// not touching a letter or digit) occurs: every token removed, a comma left at
// either end dropped, spaces collapsed and trimmed, the first token's priority
// returned. Without a token only the ISO days change.
Normalized normalizeFieldText(const QString& text);

}  // namespace qiro::TalkFieldText
