#pragma once
// An instruction edit as its proposal card reads it. Pure; any thread.

#include "QiroCore/Assistant/InstructionEdit.h"

#include <QVariantMap>

namespace qiro {

// {question, name, old, new, added, hasAddition, verb}: `added` holds the words
// an addition adds (then only they are shown); `old` is empty when it holds
// nothing but spaces and line breaks.
QVariantMap instructionProposalCard(const InstructionEdit& edit);

}  // namespace qiro
