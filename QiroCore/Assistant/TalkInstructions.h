#pragma once
// The instruction document every model request of the assistant carries: the
// owner's voice preferences first (a small text file the owner edits in any
// editor, sent unchanged), then the rules the program owns under a heading that
// tells the model they always apply (the intent rules, the fidelity rules for
// names and values, the day-schedule tool text and the guide to the step loop).
//
// The voice file is "talk-instructions.md" beside the view preferences: UTF-8,
// at most 32,000 bytes, created with the default voice text on first use,
// written atomically and owner-only, and every access passes test-data
// isolation. The document is rebuilt for every request; nothing is cached.
//
// Main thread (file access is small and synchronous).

#include <QString>
#include <optional>

namespace qiro::TalkInstructions {

inline constexpr qsizetype kVoiceFileLimit = 32000;

// The default voice text: four lines, 191 characters.
const QString& defaultVoiceText();
// "Editable voice preferences:\n" and "\nCode-owned rules (always apply):\n".
const QString& voiceHeading();
const QString& rulesHeading();
// The fidelity rules: one paragraph of seven sentences, 728 characters.
const QString& fidelityRules();
// The guide to the step loop: 28 lines, 3,547 characters, no final line feed.
const QString& stepGuide();

// The document for a voice text: the two headings around it, then the intent
// rules, the fidelity rules, the day-schedule tool text and the step guide,
// separated by line feeds.
QString compose(const QString& voiceText);

// "talk-instructions.md" in the folder of the view-preferences file.
QString voiceFileFor(const QString& viewPreferencesFile);

// Creates the file's folder and writes the default voice text, replacing any
// content, atomically with mode 0600. Throws qiro::Error.
void writeDefaultVoicePreferences(const QString& file);
// The file's text, created with the default first when missing. Throws
// qiro::Error when it cannot be created or read, and TalkIntent::Failure
// (invalid) when it is over 32,000 bytes or not UTF-8.
QString readVoicePreferences(const QString& file);
// The document for the file (the default voice text without one). Throws as
// readVoicePreferences.
QString talkInstructions(const std::optional<QString>& voiceFile);

}  // namespace qiro::TalkInstructions
