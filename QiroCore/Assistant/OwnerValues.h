#pragma once
// The values the owner's words give, read for comparison with the value an
// operation carries: a day or time, a priority, on or off, a number of
// minutes, a plain name, a setting's value. Each reader answers none when the
// words do not say the value plainly; a comparison with none never holds.
//
// Pure functions of text (the day readers take the store's date parser and
// clock); the main thread for those, any thread for the others.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qiro {

class Store;

namespace OwnerValues {

// Both texts read as the same day and time (or the same repetition) by the store's date parser.
bool sameDate(const QString& a, const QString& b, const Store& store);
// "p1" .. "p4", "priority 2", "priority two"; the first one the words hold.
std::optional<int> priority(const QString& words);
// The words say a priority and nothing else ("p1", "priority 2", "to priority two").
bool onlyPriority(const QString& words);
// "on", "off", "true", "false", "enabled", "disabled", "yes", "no".
std::optional<bool> onOff(const QString& words);
// "30 minutes", "1 hour", "90 min", "1h", "half an hour", "an hour and a half".
std::optional<std::int64_t> minutes(const QString& words);
// The words of a name, folded, without quote marks, "@", "#", and a leading "the".
QStringList nameWords(const QString& name);
// Two names with the same words.
bool sameName(const QString& a, const QString& b);
// "Dark", "Light", "System" from the owner's words for the appearance.
std::optional<QString> appearance(const QString& words, bool turnsOff);
// 0 standard .. 3 largest.
std::optional<std::int64_t> textSize(const QString& words);
// "Monday" .. "Sunday", "System".
std::optional<QString> weekday(const QString& words);
// The zone the words name equals the IANA id (the id itself, or its city).
bool sameZone(const QString& words, const QString& zoneID);

}  // namespace OwnerValues

}  // namespace qiro
