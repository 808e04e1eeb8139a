#pragma once
// The offer to bring back what an earlier run could not save: when the store
// folder holds a recovery file of an earlier run (Store::recoveryFiles), the
// window shows one sentence with one button, "Bring them back". The button
// brings the oldest file's changes back (Store::bringBack) as one step the
// owner can undo, then offers the next file, if any. A file that cannot be
// brought back (unreadable, or failing the checks of an import) is refused in
// one sentence and the next one offered. Closing the notice, or a refusal,
// leaves the file where it is, to be offered at the next start.
//
// Nothing is offered while saving is paused: the store could not take the
// changes in.
//
// Main thread only; a child of the application model.

#include <QObject>
#include <QStringList>

namespace qiro {

class Store;
class UndoableSteps;
class WindowNotices;

class RecoveryOffer final : public QObject {
    Q_OBJECT

public:
    // The key of the notice it posts.
    static const QString kNoticeKey;

    RecoveryOffer(Store& store, UndoableSteps& undo, WindowNotices& notices, QObject* parent);

    // Looks for recovery files and offers the oldest.
    void look();
    // The notice's button.
    void bringBack();
    // The file on offer; "" when none is.
    QString offered() const { return m_files.isEmpty() ? QString() : m_files.first(); }
    // "Qiro couldn't save some changes on <date> and kept them aside." for
    // a recovery file's name (its stamp says when it was written).
    QString sentenceFor(const QString& file) const;

private:
    void offerFirst();

    Store& m_store;
    UndoableSteps& m_undo;
    WindowNotices& m_notices;
    QStringList m_files;
};

}  // namespace qiro
