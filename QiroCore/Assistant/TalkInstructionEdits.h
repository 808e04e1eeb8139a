#pragma once
// Brief, About me and description edits: the three changes that rewrite a text
// the assistant reads as context are proposed, never written at once. This
// builds the proposal from the owner's own words: whether the model's text is
// added or replaces what is there, a spoken lead-in ("remember that ...") taken
// off the addition, nothing added twice, a brief kept within 8000 characters
// and About me within 500 (user-perceived characters), the name of the text,
// and reading the current text of a target back for the check at confirmation.
//
// The add-or-replace decision reads only the owner's words, never the model's.
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/InstructionEdit.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

class Store;

namespace TalkInstructionEdits {

// The edit a proposal action proposes (`settingsAbout`, `projectBrief`, any other
// as `taskDescription` over exactly one resolved task). Throws TalkToolFailure.
InstructionEdit makeInstructionEdit(const TalkOperation& operation, const QList<QUuid>& taskIDs,
                                    const QString& words, const Store& store);
// The owner's words ask to add to the text rather than replace it.
bool isAddRequest(const QString& words);
// Trimmed, without a leading "remember", "note", "keep in mind" or "add to my
// brief" lead-in (its rest capitalised); the whole text when only a lead-in.
QString stripLeadIn(const QString& text);
// The value alone for a replacement; for an addition the old text, the
// separator and the addition — the addition alone when the old text is empty or
// the value repeats it whole, the old text unchanged when it already holds the
// addition (case ignored).
QString combineInstructionText(const QString& value, const QString& words, const QString& old,
                               const QString& separator);
// The text the target holds now; none when its project or task is gone.
std::optional<QString> currentInstructionText(const InstructionEdit::Target& target, const Store& store);

}  // namespace TalkInstructionEdits

}  // namespace qiro
