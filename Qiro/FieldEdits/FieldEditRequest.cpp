#include "Qiro/FieldEdits/FieldEditRequest.h"

#include "QiroCore/Foundation/Json.h"

#include <array>
#include <utility>

namespace qiro {

namespace {

using Kind = QuickAddToken::Kind;
constexpr std::array<std::pair<Kind, const char*>, 8> kNames{{
    {Kind::project, "project"},
    {Kind::label, "label"},
    {Kind::priority, "priority"},
    {Kind::date, "date"},
    {Kind::section, "section"},
    {Kind::reminder, "reminder"},
    {Kind::start, "start"},
    {Kind::duration, "duration"},
}};

}  // namespace

QString FieldEditRequest::taskIDText() const {
    return taskID.isNull() ? QString() : uuidString(taskID);
}

QString FieldEditRequest::kindName() const {
    if (!kind)
        return {};
    for (const auto& [k, text] : kNames) {
        if (k == *kind)
            return QLatin1String(text);
    }
    return {};
}

std::optional<QuickAddToken::Kind> FieldEditRequest::kindNamed(const QString& name) {
    for (const auto& [k, text] : kNames) {
        if (name == QLatin1String(text))
            return k;
    }
    return std::nullopt;
}

}  // namespace qiro
