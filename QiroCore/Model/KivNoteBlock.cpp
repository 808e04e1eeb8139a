#include "QiroCore/Model/KivNoteBlock.h"

#include "QiroCore/Model/Hasher.h"

namespace qiro {

Json KivNoteBlock::toJson() const {
    Json o = Json::object();
    o["text"] = qiro::toJson(text);
    o["offset"] = offset;
    return o;
}

KivNoteBlock KivNoteBlock::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    QString text = o.string("text");
    const std::int64_t offset = o.integer("offset");
    return {std::move(text), offset};
}

void KivNoteBlock::hashInto(Hasher& h) const {
    h.add(text);
    h.add(offset);
}

bool operator==(const KivNoteBlock& a, const KivNoteBlock& b) {
    return sameText(a.text, b.text) && a.offset == b.offset;
}

}  // namespace qiro
