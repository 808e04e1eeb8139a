#include "QiroCore/QuickAdd/QuickAddResult.h"

#include "QiroCore/Model/Hasher.h"

namespace qiro {

std::size_t qHash(const QuickAddToken& token, std::size_t seed) {
    Hasher h(seed);
    h.add(static_cast<std::int64_t>(token.kind));
    h.add(static_cast<std::int64_t>(token.range.start));
    h.add(static_cast<std::int64_t>(token.range.end));
    return h.finish();
}

void QuickAddResult::hashInto(Hasher& h) const {
    h.add(content);
    h.add(projectName);
    h.add(labels);
    h.addWord(priority ? 1 : 0);
    if (priority) h.add(static_cast<std::int64_t>(rawValue(*priority)));
    h.add(due);
    h.add(explicitNoDate);
    h.addWord(static_cast<std::uint64_t>(tokens.size()));
    for (const QuickAddToken& t : tokens) h.addWord(qHash(t));
    h.add(sectionName);
    h.addList(reminders);
    h.add(explicitNoReminder);
    h.add(startDate);
    h.add(duration);
}

bool operator==(const QuickAddResult& a, const QuickAddResult& b) {
    return sameText(a.content, b.content) && sameText(a.projectName, b.projectName) &&
           sameTexts(a.labels, b.labels) && a.priority == b.priority && a.due == b.due &&
           a.explicitNoDate == b.explicitNoDate && a.tokens == b.tokens && sameText(a.sectionName, b.sectionName) &&
           a.reminders == b.reminders && a.explicitNoReminder == b.explicitNoReminder && a.startDate == b.startDate &&
           a.duration == b.duration;
}

std::size_t qHash(const QuickAddResult& result, std::size_t seed) {
    return hashOf(result, seed);
}

}  // namespace qiro
