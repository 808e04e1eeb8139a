#include "Qiro/Talk/TalkOwnerRequest.h"

#include "Qiro/Roles/SavedFilterShelf.h"
#include "Qiro/Talk/TalkReadReach.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Rules/SavedFilter.h"

namespace qiro {

namespace {

// The owner's message before the one being read, in the conversation.
std::optional<QString> previousOwnerWords(const TalkArchive& archive, const QString& words) {
    const QList<TalkMessage>& messages = archive.messages;
    bool skippedCurrent = false;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (!it->owner)
            continue;
        if (!skippedCurrent && it->text.trimmed() == words.trimmed()) {
            skippedCurrent = true;
            continue;
        }
        return it->text;
    }
    return std::nullopt;
}

}  // namespace

OwnerRequest readOwnerRequest(const TalkReadReach& reach, const QString& words, const std::optional<QUuid>& taskID,
                              const TalkToolContext& context) {
    QStringList filters;
    for (const SavedFilter& filter : reach.filters.allSavedFilters()) filters.append(filter.name);
    return readOwnerRequest(reach.store, filters, reach.talk.archive(), words, taskID, context);
}

OwnerRequest readOwnerRequest(const Store& store, const QStringList& filterNames, const TalkArchive& archive,
                              const QString& words, const std::optional<QUuid>& taskID, const TalkToolContext& context) {
    OwnerRequestContext reading(store);
    reading.filterNames = filterNames;
    if (taskID) {
        reading.pointing.ownTask = taskID;
        reading.pointing.ownReferences = context.taskChatReferences.value(*taskID);
    } else {
        if (context.lastResultIDs)
            reading.pointing.shown = *context.lastResultIDs;
        // What the owner's previous message named, read the same way (its own
        // pointing words point at nothing), when a pointing word asks.
        if (const std::optional<QString> before = previousOwnerWords(archive, words)) {
            const Store* kept = &store;
            QStringList filters = reading.filterNames;
            reading.pointing.namedBefore = [kept, before = *before, filters] {
                OwnerRequestContext earlier(*kept);
                earlier.filterNames = filters;
                return OwnerRequestGrammar::read(before, earlier).mentioned;
            };
        }
        reading.pointing.openTask = context.openTask;
    }
    return OwnerRequestGrammar::read(words, reading);
}

}  // namespace qiro
