#include "Qiro/Briefs/BriefFieldController.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/Briefs/BriefHighlighter.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/BriefDocument.h"
#include "QiroCore/Store/Store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

namespace qiro {

namespace {

bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

}  // namespace

BriefFieldController::BriefFieldController(QObject* parent) : QObject(parent) {}

BriefFieldController::~BriefFieldController() {
    // The field goes: what was typed is kept.
    saveNow();
}

Briefs* BriefFieldController::briefs() const {
    return m_briefs;
}

void BriefFieldController::setBriefs(Briefs* briefs) {
    if (!assignInput(*this, m_briefs, briefs, &BriefFieldController::briefsChanged))
        return;
    Q_EMIT readOnlyChanged();
    attach();
}

void BriefFieldController::setDocument(QQuickTextDocument* document) {
    if (!assignInput(*this, m_document, document, &BriefFieldController::documentChanged))
        return;
    attach();
}

QString BriefFieldController::projectIDText() const {
    return idText(m_projectID);
}

void BriefFieldController::setProjectIDText(const QString& text) {
    const std::optional<QUuid> id = idFromText(text);
    if (m_projectID == id)
        return;
    // One field edits one project's brief; the view makes a new field for another.
    saveNow();
    m_projectID = id;
    m_attached = false;
    Q_EMIT projectIDChanged();
    Q_EMIT readOnlyChanged();
    attach();
}

void BriefFieldController::setTemplateName(const QString& name) {
    if (m_templateName == name)
        return;
    m_templateName = name;
    Q_EMIT templateNameChanged();
    if (!m_attached)
        return;
    const std::optional<QString> wanted = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    if (wanted == m_landed)
        return;
    m_landed = wanted;
    if (wanted) {
        QPointer<BriefFieldController> self(this);
        QMetaObject::invokeMethod(
            this, [self, name] { if (self) self->landOnTemplate(name); }, Qt::QueuedConnection);
    }
}

void BriefFieldController::setComposing(bool composing) {
    if (m_composing == composing)
        return;
    m_composing = composing;
    Q_EMIT composingChanged();
}

void BriefFieldController::setMarkColor(const QColor& color) {
    if (m_markColor == color)
        return;
    m_markColor = color;
    if (m_highlighter)
        m_highlighter->setMarkColor(color);
    Q_EMIT markColorChanged();
}

bool BriefFieldController::readOnly() const {
    return m_projectID && *m_projectID == Project::inboxID();
}

QTextDocument* BriefFieldController::textDocument() const {
    return m_document ? m_document->textDocument() : nullptr;
}

QString BriefFieldController::storedBrief() const {
    if (!m_briefs || !m_projectID)
        return {};
    const std::optional<Project> project = m_briefs->store().project(*m_projectID);
    return project && project->brief ? *project->brief : QString();
}

void BriefFieldController::attach() {
    QTextDocument* doc = textDocument();
    if (m_attached || !m_briefs || !doc || !m_projectID)
        return;
    m_attached = true;
    if (!m_highlighter) {
        m_highlighter = new BriefHighlighter(doc);
        m_highlighter->setMarkColor(m_markColor);
    }
    m_saved = storedBrief();
    m_quiet = true;
    doc->setPlainText(m_saved);  // a fresh history
    m_quiet = false;
    disconnect(m_documentConnection);
    m_documentConnection = connect(doc, &QTextDocument::contentsChange, this, &BriefFieldController::contentsChanged);
    disconnect(m_storeConnection);
    m_storeConnection = connect(&m_briefs->store(), &Store::snapshotChanged, this, &BriefFieldController::followStore);
    installFlush();
    if (!m_templateName.isEmpty()) {
        m_landed = m_templateName;
        QPointer<BriefFieldController> self(this);
        const QString name = m_templateName;
        QMetaObject::invokeMethod(
            this, [self, name] { if (self) self->landOnTemplate(name); }, Qt::QueuedConnection);
    }
}

void BriefFieldController::installFlush() {
    if (!m_briefs)
        return;
    QPointer<BriefFieldController> self(this);
    m_briefs->setFlushBrief([self] {
        if (self)
            self->saveNow();
    });
}

void BriefFieldController::followStore() {
    if (m_quiet || !m_attached)
        return;
    const QString stored = storedBrief();
    if (stored != m_saved)
        adoptText(stored);
}

void BriefFieldController::contentsChanged(int position, int removed, int added) {
    Q_UNUSED(removed)
    if (m_quiet)
        return;
    QTextDocument* doc = textDocument();
    if (!doc)
        return;
    // Fewer UTF-16 units than the limit cannot hold more characters than it.
    // Pastes and typing are cut before they land; what else passes the limit
    // is cut once the edit that brought it has finished (cutting inside it
    // leaves the text control's cursor and history out of step).
    if (added > 0 && doc->characterCount() - 1 > kLimit) {
        m_insertedAt = position;
        m_inserted = added;
        if (!m_cutQueued) {
            m_cutQueued = true;
            QPointer<BriefFieldController> self(this);
            QMetaObject::invokeMethod(
                this, [self] { if (self) self->cutToLimit(); }, Qt::QueuedConnection);
        }
    }
    scheduleSave();
}

void BriefFieldController::cutToLimit() {
    m_cutQueued = false;
    QTextDocument* doc = textDocument();
    if (!doc)
        return;
    const QString all = doc->toPlainText();
    const int excess = text::graphemeCount(all) - kLimit;
    if (excess <= 0)
        return;
    const int size = static_cast<int>(all.size());
    const int position = std::clamp(m_insertedAt, 0, size);
    const int added = std::clamp(m_inserted, 0, size - position);
    const QString inserted = all.mid(position, added);
    int start = 0;
    int end = 0;
    if (text::graphemeCount(inserted) >= excess) {
        // The end of the insertion goes.
        start = position + static_cast<int>(text::graphemePrefix(inserted, text::graphemeCount(inserted) - excess).size());
        end = position + added;
    } else {
        start = static_cast<int>(text::graphemePrefix(all, kLimit).size());
        end = size;
    }
    QTextCursor cursor(doc);
    m_quiet = true;
    // Part of the insertion's own undo step: the cut text never existed.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    m_quiet = false;
    scheduleSave();
}

int BriefFieldController::insertFitting(const QString& text, int start, int end) {
    QTextDocument* doc = textDocument();
    if (!doc || readOnly())
        return -1;
    const QString all = doc->toPlainText();
    const int size = static_cast<int>(all.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    QString incoming = text;
    incoming.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Fewer UTF-16 units than the limit cannot hold more characters than it.
    if (size - (end - start) + incoming.size() > kLimit) {
        const int kept = text::graphemeCount(all.left(start) + all.mid(end));
        incoming = text::graphemePrefix(incoming, std::max(0, kLimit - kept));
    }
    QTextCursor cursor(doc);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (incoming.isEmpty() && start == end)
        return start;
    m_quiet = true;
    // One step of the field's history.
    cursor.beginEditBlock();
    cursor.insertText(incoming);
    cursor.endEditBlock();
    m_quiet = false;
    scheduleSave();
    return cursor.position();
}

int BriefFieldController::paste(int start, int end) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return -1;
    return insertFitting(text, start, end);
}

int BriefFieldController::takeTyping(const QString& text, int start, int end) {
    const QTextDocument* doc = textDocument();
    if (!doc || text.isEmpty() || readOnly())
        return -1;
    // Most keys are far from the limit: a count of UTF-16 units settles them.
    const int kept = doc->characterCount() - 1 - std::max(0, end - start);
    if (kept + text.size() <= kLimit)
        return -1;
    return insertFitting(text, start, end);
}

void BriefFieldController::scheduleSave() {
    if (!m_briefs || readOnly()) {
        m_waiting.cancel();
        return;
    }
    // A keystroke only moves the deadline; the one waiting job looks at it
    // when it runs and waits on for the rest.
    m_saveDue = m_briefs->scheduler().now() + kSaveDelay;
    if (!m_waiting.isPending())
        waitForSave(kSaveDelay);
}

void BriefFieldController::waitForSave(double seconds) {
    QPointer<BriefFieldController> self(this);
    m_waiting = m_briefs->scheduler().schedule(seconds, this, [self] {
        if (!self || !self->m_briefs)
            return;
        const double left = self->m_saveDue - self->m_briefs->scheduler().now();
        if (left > 0)
            self->waitForSave(left);
        else
            self->saveNow();
    });
}

void BriefFieldController::saveNow() {
    m_waiting.cancel();
    QTextDocument* doc = textDocument();
    if (!m_attached || !doc || !m_briefs || !m_projectID || readOnly())
        return;
    // The end of the composition changes the text and schedules a new save.
    if (m_composing)
        return;
    const QString text = doc->toPlainText();
    m_quiet = true;
    m_briefs->store().setBrief(text, *m_projectID);
    m_quiet = false;
    // What the store now holds (it trims and cuts); a blank text keeps no brief.
    m_saved = isBlank(text) ? QString() : storedBrief();
}

void BriefFieldController::adoptText(const QString& text) {
    m_waiting.cancel();
    m_saved = text;
    QTextDocument* doc = textDocument();
    if (!doc || doc->toPlainText() == text)
        return;
    QTextCursor cursor(doc);
    m_quiet = true;
    // One step of the field's own history (never by setting the text, which
    // would clear it).
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    m_quiet = false;
    m_waiting.cancel();
}

void BriefFieldController::landOnTemplate(const QString& name) {
    QTextDocument* doc = textDocument();
    if (!doc)
        return;
    const QString text = doc->toPlainText();
    const std::optional<BriefRange> range = Brief::templateRange(name, text);
    if (!range)
        return;
    qsizetype end = text.indexOf(u'\n', range->start);
    if (end < 0 || end > range->end)
        end = range->end;
    Q_EMIT landRequested(static_cast<int>(end));
}

}  // namespace qiro
