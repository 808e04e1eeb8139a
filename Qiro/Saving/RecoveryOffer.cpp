#include "Qiro/Saving/RecoveryOffer.h"

#include "Qiro/Base/ModelLogging.h"
#include "Qiro/Saving/WindowNotices.h"
#include "Qiro/Roles/UndoableSteps.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Store/Store.h"

#include <QRegularExpression>

namespace qiro {

const QString RecoveryOffer::kNoticeKey = QStringLiteral("recoveredChanges");

RecoveryOffer::RecoveryOffer(Store& store, UndoableSteps& undo, WindowNotices& notices, QObject* parent)
    : QObject(parent), m_store(store), m_undo(undo), m_notices(notices) {}

void RecoveryOffer::look() {
    m_files = m_store.savingDisabled() ? QStringList() : m_store.recoveryFiles();
    offerFirst();
}

void RecoveryOffer::offerFirst() {
    if (m_files.isEmpty()) {
        m_notices.remove(kNoticeKey);
        return;
    }
    m_notices.post(kNoticeKey, sentenceFor(m_files.first()), QStringLiteral("Bring them back"), [this] { bringBack(); });
}

QString RecoveryOffer::sentenceFor(const QString& file) const {
    static const QRegularExpression stamp(QStringLiteral("\\.recovered-([0-9]+\\.[0-9]{6})-"));
    const QRegularExpressionMatch match = stamp.match(file);
    bool ok = false;
    const double seconds = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
    if (!ok)
        return QStringLiteral("Qiro couldn't save some changes last time and kept them aside.");
    const QString when = formatDate(Instant::fromUnix(seconds), m_store.calendar(), u"MMMdjmm", u"MMM d, HH:mm");
    return QStringLiteral("Qiro couldn't save some changes on %1 and kept them aside.").arg(when);
}

void RecoveryOffer::bringBack() {
    if (m_files.isEmpty())
        return;
    const QString file = m_files.first();
    Store::SaveOutcome outcome = Store::SaveOutcome::notWritten;
    try {
        m_undo.runUndoableStep(QStringLiteral("Bring Back Changes"),
                               QStringLiteral("Brought back the changes Qiro kept"),
                               [&] { outcome = m_store.bringBack(file); });
    } catch (const Error& e) {
        // Said once; the file stays where it is (offered again at the next
        // start), and the next file, if any, is offered now.
        qCWarning(lcModel) << "Couldn't bring back" << file << ":" << e.detail();
        m_undo.showNotice(e.userMessage());
        m_files.removeFirst();
        offerFirst();
        return;
    }
    // Not written: the storage notice says why; the file stays on offer at
    // the next start, and the changes are in the window meanwhile.
    m_files.removeFirst();
    if (outcome != Store::SaveOutcome::written)
        m_files.clear();
    offerFirst();
}

}  // namespace qiro
