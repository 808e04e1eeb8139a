#include "Qiro/CapturePalette/CommandPaletteModel.h"

#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/FieldEdits/FieldTexts.h"

#include <QVariantMap>

namespace qiro {

namespace {

const QString kSettingsWord = QStringLiteral("/settings");
const QString kCommandsWord = QStringLiteral("/commands");

}  // namespace

CommandPaletteModel::CommandPaletteModel(QuickAddParser parser, QStringList projects, Instant now, QObject* parent)
    : QObject(parent), m_parser(std::move(parser)), m_projects(std::move(projects)), m_now(now) {
    m_parsed = m_parser.parse(QString(), m_projects, m_now, {}, std::nullopt, QuickAddMode::task, {}, false);
}

// MARK: Writers

void CommandPaletteModel::setText(const QString& text) {
    const QString old = m_text;
    if (m_text != text) {
        m_text = text;
        Q_EMIT textChanged();
    }
    textDidChange(old);
}

void CommandPaletteModel::setLiteral(const QList<TextRange>& ranges) {
    if (assign(m_literal, ranges, &CommandPaletteModel::literalChanged))
        reparse();
}

void CommandPaletteModel::setSections(const Sections& sections) {
    m_sections = sections;
}

void CommandPaletteModel::setDefaultProject(const std::optional<QString>& name) {
    m_defaultProject = name;
}

void CommandPaletteModel::setDefaultDue(const std::optional<Due>& due) {
    if (assign(m_defaultDue, due, &CommandPaletteModel::defaultDueChanged))
        updateReminderNote();
}

void CommandPaletteModel::setNote(const std::optional<QString>& note) {
    assign(m_note, note, &CommandPaletteModel::noteChanged);
}

void CommandPaletteModel::setAddMode(bool addMode) {
    m_addMode = addMode;
    syncSlashPane();
}

void CommandPaletteModel::setShowsAgents(bool shows) {
    m_showsAgents = shows;
}

void CommandPaletteModel::setSettingsSelection(int selection) {
    assign(m_settingsSelection, selection, &CommandPaletteModel::settingsSelectionChanged);
}

void CommandPaletteModel::requestFocus() {
    ++m_focusRequest;
    Q_EMIT focusRequestChanged();
}

void CommandPaletteModel::setParser(QuickAddParser parser) {
    m_parser = std::move(parser);
}

void CommandPaletteModel::setProjects(const QStringList& projects) {
    m_projects = projects;
}

void CommandPaletteModel::setNow(Instant now) {
    m_now = now;
}

// MARK: Operations

bool CommandPaletteModel::isSettingsCommand() const {
    // The prefix test sees the untrimmed text: leading blanks are never the word.
    return m_text.startsWith(QLatin1Char('/')) && m_text.trimmed().toLower() == kSettingsWord;
}

void CommandPaletteModel::reparse() {
    QuickAddResult parsed = m_parser.parse(m_text, m_projects, m_now, m_sections, m_defaultProject,
                                           QuickAddMode::task, m_literal, false);
    if (assign(m_parsed, std::move(parsed), &CommandPaletteModel::parsedChanged))
        updateReminderNote();
}

void CommandPaletteModel::syncSlashPane() {
    if (m_addMode)
        return;
    std::optional<SlashPane> pane;
    if (isSettingsCommand())
        pane = SlashPane::settings;
    else if (m_text == kCommandsWord)
        pane = SlashPane::commands;
    if (pane == m_slashPane)
        return;
    // The settings pane opens with no card highlighted: Return must not act on
    // a card the owner has not moved onto.
    if (pane == SlashPane::settings)
        setSettingsSelection(-1);
    m_slashPane = pane;
    if (m_onSlashPane)
        m_onSlashPane(pane);
}

void CommandPaletteModel::textDidChange(const QString& oldText) {
    if (m_text.isEmpty())
        setLiteral({});
    if (m_text != oldText)
        setNote(std::nullopt);
    reparse();
    syncSlashPane();
}

void CommandPaletteModel::reset(QuickAddParser parser, const QStringList& projects, Instant now) {
    setParser(std::move(parser));
    setProjects(projects);
    setNow(now);
    setText(QString());
    requestFocus();
}

std::optional<Due> CommandPaletteModel::effectiveDue() const {
    if (m_parsed.explicitNoDate)
        return std::nullopt;
    if (m_parsed.due)
        return m_parsed.due;
    return m_defaultDue;
}

std::optional<QString> CommandPaletteModel::reminderNote() const {
    return FieldTexts::reminderDueNote(m_parsed.explicitNoReminder ? QList<Reminder::Kind>{} : m_parsed.reminders,
                                       effectiveDue());
}

void CommandPaletteModel::updateReminderNote() {
    assign(m_shownReminderNote, reminderNote(), &CommandPaletteModel::reminderNoteChanged);
}

// MARK: QML faces

QVariantList CommandPaletteModel::literalList() const {
    QVariantList list;
    for (const TextRange& range : m_literal)
        list.append(QVariant(QVariantList{range.start, range.end}));
    return list;
}

void CommandPaletteModel::setLiteralList(const QVariantList& ranges) {
    QList<TextRange> list;
    for (const QVariant& v : ranges) {
        const QVariantList pair = v.toList();
        if (pair.size() == 2)
            list.append(TextRange{pair.at(0).toLongLong(), pair.at(1).toLongLong()});
    }
    setLiteral(list);
}

QVariantList CommandPaletteModel::tokenList() const {
    QVariantList list;
    for (const QuickAddToken& token : m_parsed.tokens) {
        if (token.range.start < 0 || token.range.end > m_text.size())
            continue;
        list.append(QVariantMap{{QStringLiteral("kind"), FieldLineEditor::kindName(token.kind)},
                                {QStringLiteral("start"), token.range.start},
                                {QStringLiteral("end"), token.range.end}});
    }
    return list;
}

}  // namespace qiro
