#pragma once
// Documents that leave and enter the program as files: reading a chosen export
// or backup, and turning a document into copies that can be added beside the
// store's own data.
//
// Both functions are pure (no file is touched) and may run on any thread.

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <QByteArray>
#include <QStringList>

namespace qiro {

// The one error of data-file operations; its user message is the sentence the
// owner is shown.
class PortabilityError : public Error {
public:
    explicit PortabilityError(const QString& message, const QString& detail = {}) : Error(message, detail) {}

    static const QString kUnsupportedFile;     // "Choose a supported Kiv export or backup file."
    static const QString kBrokenReferences;    // duplicate ids or references that resolve nowhere
    static const QString kParentCycle;         // "The file contains a task parent cycle."
    static const QString kSeparateExportFile;  // "Choose a separate file for the export."
    static const QString kSavingPaused;        // "Saving is paused."
    static const QString kNoLocalFile;         // "This store has no local file for a safety backup."
};

namespace DataPortability {

// Reads the bytes of a chosen export or backup file. A file that is not a JSON
// object with an integer "version" from 1 to 5 and the keys "projects" and
// "tasks" fails with PortabilityError (kUnsupportedFile); a document that
// passes but does not decode fails with DocumentCorruptError or the project
// list's ProjectListError. Every failure is a qiro::Error with a sentence.
Snapshot read(const QByteArray& bytes);
// The same checks and decoding for a document already parsed.
Snapshot readParsed(const Json& root);

struct Copies {
    Snapshot snapshot;     // the new records only
    QStringList warnings;  // what was changed to make the copies fit, for the owner
};

// The document's records as copies: every project, task, section, comment,
// reminder and completion gets a fresh id and every reference follows it;
// projects are no Inbox and are named "<name> (imported)"; tasks lose their
// direct run and reopen unless completed; day blocks are left out. The
// file's Inbox is left out when it holds no task, section or sub-project (its
// completions then count for the store's own Inbox).
// About me and briefs are cut to the limits of typed ones (500 and 8,000
// user-perceived characters) and trimmed; section names are made unique
// within their project.
// Mended on the way, with a warning: a task's section or parent that lies in
// another project of the file is dropped (the store keeps subtasks in their
// parent's project and sections in their own).
// Throws as `validate` does; nothing is returned then. The rvalue form takes
// the document over and changes its records where they lie (no second copy
// of a large file's records).
Copies importCopies(const Snapshot& document);
Copies importCopies(Snapshot&& document);

// The checks of an import alone: throws ProjectListError for a broken project
// tree, PortabilityError for duplicate task or section ids and for any link
// that resolves nowhere in the document: a task's project, parent or section,
// a section's project, a comment's or reminder's task (kBrokenReferences);
// and for a parent loop, across projects too (kParentCycle).
void validate(const Snapshot& document);

// "<name>", else "<name> (2)", "(3)", ...: the first not in `taken` (compared
// ignoring case); the result is added to `taken` in folded form.
QString uniqueName(const QString& name, QSet<QString>& taken);
// As uniqueName for a copy's name "<name> (imported)", counting inside its
// mark: "<name> (imported 2)", "(imported 3)", ... so the part that tells two
// copies apart stays beside the word that says what they are.
QString uniqueImportedName(const QString& name, QSet<QString>& taken);

}  // namespace DataPortability

}  // namespace qiro
