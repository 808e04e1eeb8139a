#pragma once
// When a task is due. Coded in the store's compact form with short keys
// ("d" date, "t" hasTime, "s" string, "r" isRecurring); the long keys (the field
// names) are read too. Only true flags are written; "s" is always written.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <QString>

namespace qiro {

class Hasher;

struct Due {
    // Field order (equality, hashing, coding): date, hasTime, string,
    // isRecurring; the two flags are declared together so they pack.
    Instant date;
    QString string;  // the words the due was typed as; may be empty
    bool hasTime = false;
    bool isRecurring = false;

    Due() = default;
    Due(Instant date, bool hasTime, QString string, bool isRecurring)
        : date(date), string(std::move(string)), hasTime(hasTime), isRecurring(isRecurring) {}

    Json toJson() const;
    // Throws JsonError naming the path and the problem; "date" is required.
    static Due fromJson(const Json& value, const std::string& path = {});

    void hashInto(Hasher& h) const;
    friend bool operator==(const Due& a, const Due& b);
};

}  // namespace qiro
