#pragma once
// The words a run hears when the owner answers Kiv's question, and the way
// back to the owner's own words among them: one format, written where the
// answer is sent and read where a run decides what the owner asked for.

#include <QString>

namespace qiro::DirectRunText {

// The words a run goes on with once the owner chose an option of Kiv's
// question: the question, marked as Kiv's, and the choice, each on one line.
QString questionAnswer(const QString& question, const QString& choice);
// The owner's own words among a run's words: every line that quotes Kiv left
// out. Only these may ask the run's changes to apply.
QString ownersOwn(const QString& words);

}  // namespace qiro::DirectRunText
