#pragma once
// The brief text field's logic, beside a QML TextEdit in plain text: it saves
// the text to the store 0.4 seconds after typing stops and at once when
// editing ends (or the field goes), never while an input method composes;
// takes in a brief changed elsewhere as one step of the field's own undo
// history; keeps the text within 8,000 characters (an insertion or paste is
// cut to what fits, as one step of the field's history that one Undo takes
// back); styles headings and marks; and lands the cursor on a named template.
//
// Pastes and typing that would pass the limit are cut before they reach the
// document (`paste`, `takeTyping`). Other insertions (an input method's text, a
// drop) are cut right after they land, joined to their own undo step.
//
// `saved` is what the field takes the store to hold: after its own save that
// is what the store now holds (the store trims), so the owner's trailing space
// is not taken for a change made elsewhere.
//
// The field of the Inbox is read-only: the Inbox keeps no brief.
//
// Main thread. The delayed save runs on the briefs' scheduler.

#include "Qiro/Platform/DelayScheduler.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Briefs;
class BriefHighlighter;

class BriefFieldController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Qiro/Briefs/Briefs.h")
    Q_PROPERTY(qiro::Briefs* briefs READ briefs WRITE setBriefs NOTIFY briefsChanged)
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString projectID READ projectIDText WRITE setProjectIDText NOTIFY projectIDChanged)
    Q_PROPERTY(QString templateName READ templateName WRITE setTemplateName NOTIFY templateNameChanged)
    Q_PROPERTY(bool composing READ composing WRITE setComposing NOTIFY composingChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY markColorChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY readOnlyChanged)

public:
    static constexpr int kLimit = 8000;
    static constexpr double kSaveDelay = 0.4;

    explicit BriefFieldController(QObject* parent = nullptr);
    ~BriefFieldController() override;

    Briefs* briefs() const;
    void setBriefs(Briefs* briefs);
    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    QString projectIDText() const;
    void setProjectIDText(const QString& text);
    const QString& templateName() const { return m_templateName; }
    void setTemplateName(const QString& name);
    bool composing() const { return m_composing; }
    void setComposing(bool composing);
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor& color);
    bool readOnly() const;

    // Replaces any pending save with one 0.4 seconds from now.
    void scheduleSave();
    // Writes the text now (nothing while composing or read-only).
    Q_INVOKABLE void saveNow();
    // Takes in a brief changed elsewhere: one step of the field's undo history.
    void adoptText(const QString& text);
    // Puts the cursor at the end of the named template's heading line.
    void landOnTemplate(const QString& name);

    // Ctrl+V: the clipboard's text in place of the selection [start, end),
    // cut to what fits, as one undo step. Gives the cursor position after it.
    Q_INVOKABLE int paste(int start, int end);
    // A typed key's text over [start, end): when it would pass the limit, puts
    // what fits (maybe nothing) and gives the cursor position after it;
    // otherwise gives -1 and the field types it as usual.
    Q_INVOKABLE int takeTyping(const QString& text, int start, int end);
    // `text` in place of [start, end), cut to what fits; one undo step.
    int insertFitting(const QString& text, int start, int end);

    const QString& saved() const { return m_saved; }
    bool savePending() const { return m_waiting.isPending(); }
    QTextDocument* textDocument() const;

Q_SIGNALS:
    void briefsChanged();
    void documentChanged();
    void projectIDChanged();
    void templateNameChanged();
    void composingChanged();
    void markColorChanged();
    void readOnlyChanged();
    // The view moves its cursor there and takes the focus.
    void landRequested(int position);

private:
    void attach();
    void followStore();
    void contentsChanged(int position, int removed, int added);
    void cutToLimit();
    QString storedBrief() const;
    void installFlush();
    void waitForSave(double seconds);

    QPointer<Briefs> m_briefs;
    QPointer<QQuickTextDocument> m_document;
    std::optional<QUuid> m_projectID;
    QString m_templateName;
    std::optional<QString> m_landed;
    bool m_composing = false;
    QColor m_markColor;
    QString m_saved;
    ScheduledJob m_waiting;
    double m_saveDue = 0;  // on the briefs' scheduler
    BriefHighlighter* m_highlighter = nullptr;
    bool m_attached = false;
    bool m_quiet = false;  // our own change of the document or the store
    bool m_cutQueued = false;
    int m_insertedAt = 0;  // the last insertion that passed the limit
    int m_inserted = 0;
    QMetaObject::Connection m_storeConnection;
    QMetaObject::Connection m_documentConnection;
};

}  // namespace qiro
