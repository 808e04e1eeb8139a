#pragma once
// The state behind the one-line input over the main window. The command bar
// (the assistant's input) and the capture panel (the global key's quick add)
// share one instance, which the capture palette makes lazily and keeps for
// the life of the process; while the capture panel borrows it, `addMode` is
// set and the bar's own words wait on the capture palette.
//
// The line is parsed again after every write of `text` (changed or not) and
// after every change of `literal`, with the parser, project names and time the
// model holds (`refresh` replaces them). The slash word of the text decides the
// slash pane, except while `addMode` is set.
//
// Observation: each field has its own signal, emitted only when a write
// changes the value; `parser` and `answer` have no equality and notify on
// every write. Main thread only.

#include "Qiro/Base/ObservedField.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/Roles/SettingsCommandLine.h"
#include "Qiro/Talk/TalkCommandBar.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class CommandPaletteModel : public QObject, public TalkCommandBar, public SettingsCommandLine {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // [[start, end], ...] in UTF-16 units of `text`.
    Q_PROPERTY(QVariantList literal READ literalList WRITE setLiteralList NOTIFY literalChanged)
    // The recognised words for the field: [{kind, start, end}, ...].
    Q_PROPERTY(QVariantList tokens READ tokenList NOTIFY parsedChanged)
    // The typed priority (1-4), 0 for none: colours its pill.
    Q_PROPERTY(int priority READ priorityNumber NOTIFY parsedChanged)
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged)
    Q_PROPERTY(QString reminderNote READ reminderNoteText NOTIFY reminderNoteChanged)
    Q_PROPERTY(bool isSettingsCommand READ isSettingsCommand NOTIFY textChanged)
    Q_PROPERTY(int settingsSelection READ settingsSelection WRITE setSettingsSelection NOTIFY
                   settingsSelectionChanged)
    Q_PROPERTY(qint64 focusRequest READ focusRequest NOTIFY focusRequestChanged)

public:
    using SlashPane = qiro::SlashPane;
    using Sections = QuickAddParser::SectionTable;

    // The parse of the empty line is made at once.
    CommandPaletteModel(QuickAddParser parser, QStringList projects, Instant now, QObject* parent = nullptr);

    // MARK: Fields

    const QString& text() const override { return m_text; }
    // Every write runs textDidChange, changed or not.
    void setText(const QString& text) override;
    const QList<TextRange>& literal() const { return m_literal; }
    void setLiteral(const QList<TextRange>& ranges);
    const QuickAddResult& parsed() const { return m_parsed; }
    const Sections& sections() const { return m_sections; }
    void setSections(const Sections& sections);
    const std::optional<QString>& defaultProject() const { return m_defaultProject; }
    void setDefaultProject(const std::optional<QString>& name);
    const std::optional<Due>& defaultDue() const { return m_defaultDue; }
    void setDefaultDue(const std::optional<Due>& due);
    const std::optional<QString>& note() const { return m_note; }
    void setNote(const std::optional<QString>& note);
    bool addMode() const { return m_addMode; }
    // Every write syncs the slash pane, changed or not.
    void setAddMode(bool addMode);
    // Told each time `slashPane` changes.
    void setOnSlashPane(std::function<void(std::optional<SlashPane>)> callback) { m_onSlashPane = std::move(callback); }
    const std::optional<SlashPane>& slashPane() const { return m_slashPane; }
    bool showsAgents() const { return m_showsAgents; }
    void setShowsAgents(bool shows) override;
    // The settings card the bar highlights: -1 none (as the pane opens), 0 or 1.
    int settingsSelection() const override { return m_settingsSelection; }
    void setSettingsSelection(int selection) override;
    qint64 focusRequest() const { return m_focusRequest; }
    void requestFocus() override;
    const QuickAddParser& parser() const { return m_parser; }
    void setParser(QuickAddParser parser);
    const QStringList& projects() const { return m_projects; }
    void setProjects(const QStringList& projects);
    Instant now() const { return m_now; }
    void setNow(Instant now);

    // MARK: Operations

    // "/" first in the untrimmed text, then "/settings" once trimmed and lower-cased.
    bool isSettingsCommand() const override;
    void reparse();
    void syncSlashPane();
    // After every write of `text`: empty literal for an empty line, the note
    // dropped on a change, then re-parse and slash-pane sync.
    void textDidChange(const QString& oldText);
    // After an add: new parser, names and time, an empty line, a focus request.
    void reset(QuickAddParser parser, const QStringList& projects, Instant now);
    // None for "no date"; else the typed due; else `defaultDue`.
    std::optional<Due> effectiveDue() const;
    std::optional<QString> reminderNote() const;

Q_SIGNALS:
    void textChanged();
    void literalChanged();
    void parsedChanged();
    void defaultDueChanged();
    void noteChanged();
    void reminderNoteChanged();
    void settingsSelectionChanged();
    void focusRequestChanged();

private:
    template <typename T>
    bool assign(T& field, T value, void (CommandPaletteModel::*changed)());

    QVariantList literalList() const;
    void setLiteralList(const QVariantList& ranges);
    QVariantList tokenList() const;
    int priorityNumber() const { return m_parsed.priority ? int(*m_parsed.priority) : 0; }
    QString noteText() const { return m_note.value_or(QString()); }
    QString reminderNoteText() const { return reminderNote().value_or(QString()); }
    // The reminder note follows the parse and the default due.
    void updateReminderNote();

    QString m_text;
    QList<TextRange> m_literal;
    QuickAddResult m_parsed;
    Sections m_sections;
    std::optional<QString> m_defaultProject;
    std::optional<Due> m_defaultDue;
    std::optional<QString> m_note;
    bool m_addMode = false;
    std::function<void(std::optional<SlashPane>)> m_onSlashPane;
    std::optional<SlashPane> m_slashPane;
    bool m_showsAgents = false;
    int m_settingsSelection = -1;  // no card highlighted until the owner moves onto one
    qint64 m_focusRequest = 0;
    QuickAddParser m_parser;
    QStringList m_projects;
    Instant m_now;
    std::optional<QString> m_shownReminderNote;
};

template <typename T>
bool CommandPaletteModel::assign(T& field, T value, void (CommandPaletteModel::*changed)()) {
    return assignObserved(*this, field, std::move(value), changed);
}

}  // namespace qiro
