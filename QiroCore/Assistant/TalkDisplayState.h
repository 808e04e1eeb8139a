#pragma once
// The display settings an assistant change may alter: appearance, text-size
// step, first day of the week and opening at login. Undo compares and restores
// it (TalkEffect).
//
// The appearance is kept as the application's stored word for it ("System",
// "Light" or "Dark", `appearanceWords`), which the application maps to its own
// appearance type; the core knows no interface types.
// JSON: {"appearance": word, "textSize": int, "weekStart": int,
// "openAtLogin": bool}; all four required, the appearance one of the three words.
// A plain value; any thread.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace qiro {

struct TalkDisplayState {
    QString appearance = QStringLiteral("System");
    std::int64_t textSize = 0;   // 0 (standard) to 3
    std::int64_t weekStart = 0;  // 0 = the system's, 1 (Sunday) to 7 (Saturday)
    bool openAtLogin = false;

    // "System", "Light", "Dark", in the appearance's case order.
    static const QStringList& appearanceWords();

    Json toJson() const;
    static TalkDisplayState fromJson(const Json& value, const std::string& path = {});

    friend bool operator==(const TalkDisplayState&, const TalkDisplayState&) = default;
};

}  // namespace qiro
