#pragma once
// The working part of a task input (TaskInputField.qml): a line typed as a
// whole task with natural-language fields ("Call Dad sunday 6pm p2"). It keeps
// one FieldLineEditor in step with its owner's `text` and `literal`, works out
// the suggestion rows for the word at the caret, takes a row (Tab or a click)
// and runs the date pop-over. It never writes to the store: the owner decides
// what the line means when the field submits.
//
// QML makes it (TaskInputField.qml) over the `store`, which it reads the
// line's fields, dates and names from. A new editor is made when the input
// is first given a store, when `projectID` changes and when `focusRequest`
// changes. Main thread only.

#include "Qiro/FieldEdits/FieldChoicesModel.h"
#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "QiroCore/Foundation/Instant.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace qiro {

class Store;

class TaskInputModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // [[start, end], ...] in UTF-16 units: words never read as fields.
    Q_PROPERTY(QVariantList literal READ literalVariant WRITE setLiteralVariant NOTIFY literalChanged)
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY projectIDChanged)
    // The task whose due moment the date rows start from ("" for none).
    Q_PROPERTY(QString dueTaskID READ dueTaskID WRITE setDueTaskID NOTIFY dueTaskIDChanged)
    Q_PROPERTY(bool fixedSchedule READ fixedSchedule WRITE setFixedSchedule NOTIFY fixedScheduleChanged)
    Q_PROPERTY(bool literalText READ literalText WRITE setLiteralText NOTIFY literalTextChanged)
    Q_PROPERTY(int focusRequest READ focusRequest WRITE setFocusRequest NOTIFY focusRequestChanged)
    Q_PROPERTY(bool focusEnabled READ focusEnabled WRITE setFocusEnabled NOTIFY focusEnabledChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY dismissedChanged)
    Q_PROPERTY(qreal fieldHeight READ fieldHeight NOTIFY fieldHeightChanged)
    Q_PROPERTY(qiro::FieldLineEditor* editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(qiro::FieldChoicesModel* choices READ choices CONSTANT)
    Q_PROPERTY(bool suggestionsShown READ suggestionsShown NOTIFY suggestionsShownChanged)
    // The date pop-over (the field line's FieldCalendarPopover reads these).
    Q_PROPERTY(QDateTime calendarDate READ calendarDate WRITE setCalendarDate NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarTitle READ calendarTitle NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarIncludesTime READ calendarIncludesTime CONSTANT)
    Q_PROPERTY(QString calendarActionTitle READ calendarActionTitle CONSTANT)
    Q_PROPERTY(bool calendarCanUse READ calendarCanUse CONSTANT)
    Q_PROPERTY(QDateTime now READ nowDateTime NOTIFY calendarChanged)

public:
    using Kind = QuickAddToken::Kind;

    explicit TaskInputModel(QObject* parent = nullptr);
    ~TaskInputModel() override;

    Store* store() const;
    void setStore(Store* store);
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QList<TextRange>& literal() const { return m_literal; }
    void setLiteral(const QList<TextRange>& literal);
    QVariantList literalVariant() const;
    void setLiteralVariant(const QVariantList& literal);
    const QString& projectID() const { return m_projectID; }
    void setProjectID(const QString& id);
    const QString& dueTaskID() const { return m_dueTaskID; }
    void setDueTaskID(const QString& id);
    bool fixedSchedule() const { return m_fixedSchedule; }
    void setFixedSchedule(bool fixed);
    bool literalText() const { return m_literalText; }
    void setLiteralText(bool literal);
    int focusRequest() const { return m_focusRequest; }
    void setFocusRequest(int request);
    bool focusEnabled() const { return m_focusEnabled; }
    void setFocusEnabled(bool enabled);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool dismissed() const { return m_dismissed; }
    qreal fieldHeight() const { return m_fieldHeight; }
    FieldLineEditor* editor() const { return m_editor.get(); }
    FieldChoicesModel* choices() const { return m_choices; }
    bool suggestionsShown() const;

    // A height the text view measured: kept when it moved by more than 0.5.
    Q_INVOKABLE void reportHeight(qreal height);
    // Tab: takes the highlighted row while suggestions are shown; false when
    // nothing was taken (Tab then moves the focus on).
    Q_INVOKABLE bool takeHighlighted();
    Q_INVOKABLE void perform(int row);
    Q_INVOKABLE void moveHighlight(int step);
    // Ctrl+Down: the pop-over for the caret word's kind.
    Q_INVOKABLE void openCalendar();
    Q_INVOKABLE void cancelCalendar();
    Q_INVOKABLE void useCalendarDate();
    // The rows' header: the caret word's field title ("Remind me" for reminders).
    QString suggestionsTitle() const;

    QDateTime calendarDate() const;
    void setCalendarDate(const QDateTime& date);
    QString calendarTitle() const;
    bool calendarIncludesTime() const { return true; }
    QString calendarActionTitle() const { return QStringLiteral("Use date"); }
    bool calendarCanUse() const { return true; }

    // Made from QML, the editor is made once all first values are set, not
    // again for each of them.
    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void storeChanged();
    void textChanged();
    void literalChanged();
    void projectIDChanged();
    void dueTaskIDChanged();
    void fixedScheduleChanged();
    void literalTextChanged();
    void focusRequestChanged();
    void focusEnabledChanged();
    void focusedChanged();
    void dismissedChanged();
    void fieldHeightChanged();
    void editorChanged();
    void suggestionsShownChanged();
    void calendarChanged();

private:
    void makeEditor();
    void pullFromEditor();
    void refreshChoices();
    void setDismissed(bool dismissed);
    void noteShown();
    QuickAddResult read(const QString& text, const QList<TextRange>& literal) const;
    QDateTime nowDateTime() const;

    QPointer<Store> m_store;
    bool m_building = false;
    QString m_text;
    QList<TextRange> m_literal;
    QString m_projectID;
    QString m_dueTaskID;
    bool m_fixedSchedule = false;
    bool m_literalText = false;
    int m_focusRequest = 0;
    bool m_focusEnabled = true;
    bool m_focused = false;
    bool m_dismissed = false;
    bool m_shown = false;
    qreal m_fieldHeight = 0;
    std::unique_ptr<FieldLineEditor> m_editor;
    FieldChoicesModel* m_choices;
    FieldLineEditor::ActiveField m_active;
    Instant m_calendarDate;
};

}  // namespace qiro
