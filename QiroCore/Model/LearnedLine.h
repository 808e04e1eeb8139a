#pragma once
// A line the assistant proposes to keep in a project brief or in the owner's
// About me, with what became of the proposal.
// JSON: {"line", "section", "home", "state", "addedTo"?}; raw strings are stored.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

struct LearnedLine {
    enum class Home { brief, about };
    enum class State { asked, added, declined };

    QString line;
    QString section;  // heading of the brief section the line goes under
    Home home = Home::brief;
    State state = State::asked;
    std::optional<Home> addedTo;  // where it was actually added; not tied to `state`

    LearnedLine() = default;
    LearnedLine(QString line, QString section, Home home, State state, std::optional<Home> addedTo)
        : line(std::move(line)), section(std::move(section)), home(home), state(state), addedTo(addedTo) {}

    Json toJson() const;
    static LearnedLine fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const LearnedLine& a, const LearnedLine& b);
};

std::string_view rawValue(LearnedLine::Home home);
std::string_view rawValue(LearnedLine::State state);
std::optional<LearnedLine::Home> learnedLineHomeFromRaw(std::string_view raw);
std::optional<LearnedLine::State> learnedLineStateFromRaw(std::string_view raw);

}  // namespace qiro
