#pragma once
// The size limits of what the owner sends to the assistant and saves as a
// command: 4,000 user-perceived characters and 16,000 UTF-8 bytes per
// message, 2,000 characters of each history text, command names of at most
// 32 characters made of letters, numbers and "-".
//
// Pure; any thread.

#include <QString>

namespace qiro::TalkLimits {

inline constexpr int kMessageCharacters = 4000;
inline constexpr qsizetype kMessageBytes = 16000;
inline constexpr int kHistoryCharacters = 2000;
inline constexpr qsizetype kHistoryMessages = 8;
inline constexpr int kCommandNameCharacters = 32;

// At most 4,000 characters and 16,000 UTF-8 bytes.
bool fitsMessage(const QString& text);
// Lower-cased, keeping only letters, numbers and "-".
QString cleanCommandName(const QString& name);
// "settings" and "commands", the bar's own slash words.
bool isReservedCommandName(const QString& cleanedName);

}  // namespace qiro::TalkLimits
