#pragma once
// The stretch of a task's description that the assistant wrote, so its next
// answer replaces that stretch instead of piling up a second copy.
// JSON: {"text": string, "offset": integer}, both required.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <cstdint>

namespace qiro {

class Hasher;

struct KivNoteBlock {
    QString text;              // the notes as written, no separator before them
    std::int64_t offset = 0;   // where `text` begins, in graphemes from the start of the description

    KivNoteBlock() = default;
    KivNoteBlock(QString text, std::int64_t offset) : text(std::move(text)), offset(offset) {}

    Json toJson() const;
    static KivNoteBlock fromJson(const Json& value, const std::string& path = {});

    void hashInto(Hasher& h) const;
    friend bool operator==(const KivNoteBlock& a, const KivNoteBlock& b);
};

}  // namespace qiro
