#pragma once
// The store document: one JSON text holding a whole Snapshot. It is the content
// of the older store file "store.json", of every export and of every local
// backup. One writer and one reader own the format.
//
// Compact form (written; read for "version" 2 to 5):
//   {"tasks": <task column table>, "version": 5, "projects": [...],
//    "comments": <comment column table>, "completions": <completion column
//    table>, "labels": [...], and only when they differ from the default:
//    "resetSubtasks", "reminderSettings", "reminders", "aboutMe", "sections",
//    "dayBlocks"}
// "tasks" is always the first key: its table is built as text in parallel and
// spliced in front. Keys the reader does not know are ignored, so later
// versions may add keys.
// Keyed form (read for "version" 1, or when "tasks" is not an object): the
// Snapshot's own JSON form.
//
// Column tables hold the row count under "n" and one array of exactly n
// elements per field. Identifiers are upper-case UUID texts, dates numbers of
// seconds since 2001. The task table also keeps a task's direct run (in its
// extras), so nothing the store holds is left out of a document.
//
// Failures: malformed documents throw DocumentCorruptError (no partial
// snapshot); the parser's and nested records' own JsonError pass through
// unchanged ("Bad date ..." for a date text). Both directions are pure and may
// run on any thread.

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

#include <optional>
#include <string>
#include <string_view>

namespace qiro {

// A store document that is JSON but not a readable document. The sentence is
// generic; `detail()` says where the reader stopped.
class DocumentCorruptError : public Error {
public:
    explicit DocumentCorruptError(const QString& detail);
};

namespace StoreFormat {

// The document version written.
inline constexpr std::int64_t kVersion = 5;

// Throws JsonError for a number JSON cannot carry (NaN, infinity).
QByteArray encode(const Snapshot& snapshot);

// `repairTree` mends broken project parent links (the store's own legacy file);
// without it a broken tree is refused with ProjectListError (chosen files).
Snapshot decode(const QByteArray& bytes, bool repairTree);
Snapshot decode(const Json& document, bool repairTree);

// MARK: Records of the compact form

Json encodeProject(const Project& project);
Project decodeProject(const Json& object);
Json encodeCompletions(const QList<CompletionRecord>& completions);
QList<CompletionRecord> decodeCompletions(const Json& table);
Json encodeComments(const QList<Comment>& comments);
QList<Comment> decodeComments(const Json& table);

// The task column table as JSON text. A task whose project is not in
// `projects` keeps its project as an identifier text rather than a position.
std::string encodeTasks(const QList<TaskItem>& tasks, const QList<Project>& projects);
QList<TaskItem> decodeTasks(const Json& table, const QList<Project>& projects);

// MARK: Element readers

// A column of a table: its elements, by index. Valid while the parsed
// document lives.
struct Column {
    const Json* values = nullptr;
    std::size_t count = 0;
    const Json& operator[](std::size_t i) const { return values[i]; }
};

// The row count under "n" (a number whose integer part is 0 or more).
std::size_t rowCount(const Json& table, std::string_view what);
// The array under `key` with exactly `rows` elements.
Column column(const Json& table, std::string_view key, std::size_t rows);

// A string element's text, or none (numbers, null, booleans, arrays, objects).
const std::string* stringAt(const Column& column, std::size_t index);
// A number element's value, or none; booleans are not numbers here.
std::optional<double> numberAt(const Column& column, std::size_t index);
// The canonical 36-character form in any letter case; none for anything else.
std::optional<QUuid> uuid(std::string_view text);
std::optional<QUuid> uuid(const std::string* text);

// The project list's parent links are sound: distinct ids, every parent a
// project of the list, no loop. Throws ProjectListError.
void validateProjectLinks(const QList<Project>& projects);

}  // namespace StoreFormat

}  // namespace qiro
