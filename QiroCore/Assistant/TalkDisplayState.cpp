#include "QiroCore/Assistant/TalkDisplayState.h"

namespace qiro {

const QStringList& TalkDisplayState::appearanceWords() {
    static const QStringList words{QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")};
    return words;
}

Json TalkDisplayState::toJson() const {
    Json out = Json::object();
    out["appearance"] = qiro::toJson(appearance);
    out["textSize"] = textSize;
    out["weekStart"] = weekStart;
    out["openAtLogin"] = openAtLogin;
    return out;
}

TalkDisplayState TalkDisplayState::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkDisplayState state;
    state.appearance = o.string("appearance");
    if (!appearanceWords().contains(state.appearance))
        o.fail("appearance", "unknown value \"" + state.appearance.toStdString() + "\"");
    state.textSize = o.integer("textSize");
    state.weekStart = o.integer("weekStart");
    state.openAtLogin = o.boolean("openAtLogin");
    return state;
}

}  // namespace qiro
