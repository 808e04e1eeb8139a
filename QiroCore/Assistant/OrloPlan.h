#pragma once
// What kind of request a task's words make (a plain task, a move, research, a
// comparison, a booking, a plan) and the steps such a request takes, each owned
// by the assistant ("orlo") or by the owner ("you"). The task check and the
// hand-off plan read it.
//
// A namespace of pure functions; any thread.

#include <QList>
#include <QString>
#include <string_view>

namespace qiro::OrloPlan {

enum class Intent { task, moving, research, comparison, booking, planning };
enum class Owner { orlo, you };

struct Step {
    QString id;  // unique within a plan: "<intent>-<position>" for the intent steps
    QString title;
    Owner owner = Owner::orlo;
    friend bool operator==(const Step&, const Step&) = default;
};

std::string_view rawValue(Intent intent);
std::string_view rawValue(Owner owner);

// The kind of request the text (a task title) makes: after a leading address
// ("hey kiv", "can you", "please", ...), a request of two words or more opening
// with find, compare, book, research, plan, "sort out" or "get quotes".
Intent intent(const QString& text);
// The steps of the intent, at most 5, with their ids.
QList<Step> steps(Intent intent);

}  // namespace qiro::OrloPlan
