#pragma once
// Turns the three texts the owner wrote (About me, the project's brief, the
// task's description) into the context sent with a request: one layer per text
// with content, cleaned of control characters, clipped to its budget, counted
// and fingerprinted, so the receipt made from it can later say how much was read
// and whether the owner changed the text since. Also: the clipped count editors
// show, the finder of a preference line that contradicts a more specific text,
// the ordered JSON object writer prompts are laid out with, and the policy text
// the model instructions quote.
//
// Budgets: About me 2,000 UTF-8 bytes and 500 UTF-16 units; brief and notes
// 8,000 UTF-8 bytes. Characters are user-perceived characters.
//
// The receipt of a compiled context is ContextReceipt's constructor.
//
// A namespace of pure functions; any thread.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/KivContext.h"
#include "QiroCore/Model/Project.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace qiro::ContextCompiler {

// The compiler version every receipt records.
inline constexpr std::int64_t version = 1;
// The UTF-16 budget of About me (besides its byte budget).
inline constexpr int aboutUnitLimit = 500;

// Which layer wins, quoted word for word by the model instructions.
const QString& policy();
// Four preference dimensions (time of day, part of the week, length, register),
// each a list of alternatives, each a list of words.
const QList<QList<QStringList>>& preferenceWords();

// The layers of About me, the project's brief (none for no project or the Inbox)
// and the task's description, in that order, each only when it has content.
KivContext compile(const QString& about, const std::optional<Project>& project, const QString& notes);
// One layer, or none when the cleaned text is blank. The text sent is clipped;
// characters and fingerprint are of the whole cleaned text.
std::optional<KivContext::Layer> makeLayer(KivContext::Kind kind, const QString& name, const QString& text);

// The text without C0 controls other than tab and line feed, and without DEL
// (carriage returns go; C1 controls stay). Unchanged, without copying, when clean.
QString clean(const QString& text);
// The longest prefix of whole characters within the kind's budgets; nothing added.
QString clip(const QString& text, KivContext::Kind kind);
// The kind's UTF-8 byte budget: 2,000 for about, 8,000 otherwise.
int limit(KivContext::Kind kind);
// The first 8 bytes of the SHA-256 of the cleaned UTF-8 text, as 16 lower-case
// hex digits ("e3b0c44298fc1c14" for the empty text).
QString fingerprint(const QString& text);
// The characters clipping would keep, or none when the cleaned text fits.
std::optional<int> clippedCount(KivContext::Kind kind, const QString& text);
// "<name> brief".
QString briefName(const QString& projectName);

// The alternatives a text names, by dimension (a dimension it does not touch
// has no entry).
QMap<int, QSet<int>> dimensions(const QString& text);
// The first line of the layers (in order) whose preferences contradict the
// text's in some dimension (both name it and share no alternative), or none.
std::optional<ContextDifference> difference(const QString& text, const QList<KivContext::Layer>& layers);

// One compact JSON object of the pairs in order (keys neither sorted nor
// merged); nested objects with sorted keys, "/" written "\/", non-ASCII as
// UTF-8, no white space. Throws JsonError for a value JSON cannot carry (a
// number that is not finite).
QByteArray render(const QList<std::pair<QString, Json>>& pairs);

}  // namespace qiro::ContextCompiler
