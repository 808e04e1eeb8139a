#pragma once
// The texts of the account button and its panel, as functions of plain values
// so they can be checked without a window. Money is in micro-dollars and is
// written under the C locale's conventions whatever the owner's locale.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qiro {

// The connection the panel names: provider and model when known; `offline`
// absent means not connected.
struct AccountConnection {
    std::optional<QString> provider;
    std::optional<QString> model;
    std::optional<bool> offline;

    // "Not connected", else provider, model and "connected"/"offline" joined by " · ".
    QString line() const;
    // "connected", "offline" or "none" (the status dot's colour).
    QString stateName() const;
    friend bool operator==(const AccountConnection&, const AccountConnection&) = default;
};

namespace AccountTexts {

// The owner's name from the user database (the full name before the first
// comma), trimmed; the login name when that is empty. Worked out once.
const QString& accountUserName();
// Same rule over given values, for tests.
QString userNameFrom(const QString& gecos, const QString& login);
// The first character upper-cased, "?" for an empty name.
QString avatarInitial(const QString& name);
// "Nothing due today", else "<done> of <total> done today".
QString todayProgressText(std::int64_t done, std::int64_t total);
// "anthropic/claude-haiku-5.5" -> "Haiku", "llama3.2:latest" -> "llama3.2".
QString shortModelName(const QString& id);
// "Under $0.01" for 1 to 4,999 micro-dollars, else "$%.2f" of dollars.
QString spendText(std::int64_t micros);
// "Spent in " + the month's full name in the calendar's zone.
QString spentInMonthText(Instant date, const CivilCalendar& calendar);
// The program's version (set from the build); none when it has none.
std::optional<QString> appVersion();

}  // namespace AccountTexts

}  // namespace qiro
