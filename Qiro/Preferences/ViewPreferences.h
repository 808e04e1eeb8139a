#pragma once
// The view preferences: the owner's view state on this computer that is not
// task data (page options, saved filters, recent tasks, display settings,
// onboarding progress, the chosen local model, whether a task was ever handed
// to Kiv). One JSON object in "store.views.json" beside the store file; the
// assistant's transcript lives beside it in "store.views.json.talk.json".
//
// JSON form (compact; UUIDs upper case; dates as seconds since 2001):
//   "options"     always; page storage key -> page options ({} when empty)
//   "filters"     always; the owner's saved filters in their order ([] when empty)
//   "planHidden"  only as true
//   "appearance"  "Light" or "Dark"; absent follows the system
//   "textSize"    only when not 0
//   "firstDay"    only when not 0
//   "recentTasks" only when not empty
//   "talk"        the transcript of older files; read, never written by the model
//   "start"       the onboarding progress, kept as raw JSON
//   "localModel"  when set
//   "handedTask"  only as true
// An older form of the file is a bare object of page options.
//
// Reading is key by key: a value of the wrong type or an unknown appearance
// falls back to its default, a page entry or filter that does not decode is
// dropped alone (each logged), so one bad value never costs the owner the
// rest. Pure; any thread.

#include "Qiro/Base/AppAppearance.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace qiro {

class TalkArchive;

struct ViewPreferences {
    QHash<QString, PageViewOptions> options;
    QList<SavedFilter> filters;
    std::optional<bool> planHidden;
    std::optional<AppAppearance> appearance;
    std::optional<std::int64_t> textSize;
    std::optional<std::int64_t> firstDay;
    std::optional<QList<QUuid>> recentTasks;
    std::optional<Json> talk;
    // The transcript file beside it, read and decoded with the file (none when
    // missing or unreadable); it wins over "talk". Never written by `encode`.
    std::shared_ptr<const TalkArchive> transcript;
    // The transcript was there but could not be read (a damaged transcript
    // file, or an older main file's "talk" that does not decode): the file it
    // was in, and where a copy of that file was kept before anything writes
    // ("" when no copy could be made: then nothing may write over it). Never
    // written by `encode`.
    struct Unreadable {
        QString file;
        QString copy;
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    std::optional<Unreadable> unreadableTranscript;
    std::optional<Json> start;
    std::optional<QString> localModel;
    std::optional<bool> handedTask;

    // The JSON text of the file.
    QByteArray encode() const;

    friend bool operator==(const ViewPreferences&, const ViewPreferences&) = default;
};

struct DecodedViewPreferences {
    enum class Form { current, bareOptions };
    ViewPreferences record;
    Form form = Form::current;
};

// None when the text is not a JSON object (logged); otherwise the record,
// read key by key. An object with none of the record's own keys ("options",
// "filters", "planHidden", ...) is the older bare form of page options.
std::optional<DecodedViewPreferences> decodeViewPreferences(const QByteArray& data);

}  // namespace qiro
