#pragma once
// The connection doors of the start page, in their order: six main doors,
// then four under "Connections". Only OpenRouter and the free local model
// connect anything; the others say Kiv can't use them yet.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

namespace qiro {

enum class StartDoor { chatGPT, claude, gemini, grok, openRouter, local, gmail, calendar, drive, slack };

namespace startdoor {

inline constexpr std::array<StartDoor, 10> kAll{StartDoor::chatGPT, StartDoor::claude,   StartDoor::gemini,
                                                 StartDoor::grok,    StartDoor::openRouter, StartDoor::local,
                                                 StartDoor::gmail,   StartDoor::calendar, StartDoor::drive,
                                                 StartDoor::slack};
// The first six, always shown.
std::span<const StartDoor> mainDoors();
// The four under "Connections".
std::span<const StartDoor> connectionDoors();
// The shown name, also the raw value: "ChatGPT" ... "Free Local Model" ... "Slack".
QString name(StartDoor door);
// Exact match of a name only.
std::optional<StartDoor> fromName(const QString& name);
QStringList names(std::span<const StartDoor> doors);

}  // namespace startdoor

}  // namespace qiro
