#include "Qiro/Onboarding/StartDoor.h"

namespace qiro::startdoor {

std::span<const StartDoor> mainDoors() {
    return std::span<const StartDoor>(kAll).first(6);
}

std::span<const StartDoor> connectionDoors() {
    return std::span<const StartDoor>(kAll).subspan(6);
}

QString name(StartDoor door) {
    switch (door) {
    case StartDoor::chatGPT: return QStringLiteral("ChatGPT");
    case StartDoor::claude: return QStringLiteral("Claude");
    case StartDoor::gemini: return QStringLiteral("Gemini");
    case StartDoor::grok: return QStringLiteral("Grok");
    case StartDoor::openRouter: return QStringLiteral("OpenRouter");
    case StartDoor::local: return QStringLiteral("Free Local Model");
    case StartDoor::gmail: return QStringLiteral("Gmail");
    case StartDoor::calendar: return QStringLiteral("Google Calendar");
    case StartDoor::drive: return QStringLiteral("Google Drive");
    case StartDoor::slack: return QStringLiteral("Slack");
    }
    return {};
}

std::optional<StartDoor> fromName(const QString& text) {
    for (StartDoor door : kAll)
        if (name(door) == text)
            return door;
    return std::nullopt;
}

QStringList names(std::span<const StartDoor> doors) {
    QStringList out;
    for (StartDoor door : doors)
        out << name(door);
    return out;
}

}  // namespace qiro::startdoor
