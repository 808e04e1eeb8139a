#include "Qiro/FieldEdits/FieldChoice.h"

#include "Qiro/FieldEdits/FieldTexts.h"
#include "QiroCore/QuickAdd/FieldWords.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

using Kind = FieldChoice::Kind;
using ActionKind = FieldChoice::ActionKind;

FieldChoice row(QString title, std::optional<QString> detail, FieldChoice::Action action) {
    FieldChoice choice;
    choice.title = std::move(title);
    choice.detail = std::move(detail);
    choice.action = std::move(action);
    return choice;
}

FieldChoice::Action words(QString w) {
    return {ActionKind::words, std::move(w), std::nullopt};
}
FieldChoice::Action act(ActionKind kind, std::optional<Kind> field = std::nullopt) {
    return {kind, QString(), field};
}

const QStringList& weekdayNames() {
    static const QStringList names{QStringLiteral("sunday"),   QStringLiteral("monday"), QStringLiteral("tuesday"),
                                   QStringLiteral("wednesday"), QStringLiteral("thursday"), QStringLiteral("friday"),
                                   QStringLiteral("saturday")};
    return names;
}

struct Common {
    Instant now;
    const CivilCalendar& calendar;
    std::optional<Due> due;  // the effective due
    QString timeSuffix;

    Instant day(int n) const { return calendar.addingDays(calendar.startOfDay(now), n); }
    Instant firstWeekday(int weekday, int fallback) const {
        for (int n = 1; n <= 7; ++n) {
            if (calendar.weekday(day(n)) == weekday)
                return day(n);
        }
        return day(fallback);
    }
};

QList<FieldChoice> dateRows(const Common& c, const FieldLineEditor& editor) {
    QList<FieldChoice> rows;
    const bool dueShown = c.due.has_value();
    if (c.due) {
        QString words = c.due->string;
        for (const auto& token : editor.tokenRanges()) {
            if (token.kind == Kind::date) {
                words = editor.text().mid(token.range.start, token.range.length());
                break;
            }
        }
        FieldChoice current = row(FieldTexts::dayText(c.due->date, c.now, c.calendar) +
                                      (c.due->isRecurring ? QStringLiteral(" ↻") : QString()),
                                  QStringLiteral("now"), FieldChoice::Action{ActionKind::words, words, std::nullopt});
        current.current = true;
        rows << current;
    }
    rows << row(QStringLiteral("Today"), FieldTexts::weekdayText(c.day(0), c.calendar),
                words(QStringLiteral("today") + c.timeSuffix));
    rows << row(QStringLiteral("Tomorrow"), FieldTexts::weekdayText(c.day(1), c.calendar),
                words(QStringLiteral("tomorrow") + c.timeSuffix));
    rows << row(QStringLiteral("This weekend"), FieldTexts::weekdayText(c.firstWeekday(7, 5), c.calendar),
                words(c.timeSuffix.isEmpty() ? QStringLiteral("saturday") : QStringLiteral("sat") + c.timeSuffix));
    rows << row(QStringLiteral("Next week"), FieldTexts::longDateText(c.firstWeekday(2, 7), c.calendar),
                words(QStringLiteral("next mon") + c.timeSuffix));
    const bool everyAndStarts = dueShown && !c.due->isRecurring;
    if (everyAndStarts) {
        const QString name = weekdayNames().at(c.calendar.weekday(c.due->date) - 1);
        QString title = QStringLiteral("Every ") + name.at(0).toUpper() + name.mid(1);
        if (c.due->hasTime)
            title += QStringLiteral(" at ") + FieldTexts::timeText(c.due->date, c.calendar);
        FieldChoice every = row(title, QStringLiteral("↻"), words(QStringLiteral("every ") + name.left(3) + c.timeSuffix));
        every.divided = true;
        rows << every;
        rows << row(QStringLiteral("Starts Mon, due ") + FieldTexts::weekdayText(c.due->date, c.calendar),
                    QStringLiteral("start date"),
                    FieldChoice::Action{ActionKind::append, QStringLiteral("starts mon"), std::nullopt});
    }
    FieldChoice calendar = row(QStringLiteral("Calendar…"), QStringLiteral("Ctrl+↓"), act(ActionKind::calendar, Kind::date));
    calendar.divided = !everyAndStarts;
    rows << calendar;
    FieldChoice none = row(QStringLiteral("No date"), std::nullopt, words(QStringLiteral("no date")));
    none.faint = true;
    rows << none;
    return rows;
}

QList<FieldChoice> priorityRows(const FieldLineEditor& editor) {
    QList<FieldChoice> rows;
    const Priority parsed = editor.parsed().priority.value_or(Priority::p4);
    for (Priority p : kAllPriorities) {
        const int n = int(p);
        FieldChoice choice = row(p == Priority::p4 ? QStringLiteral("No priority") : QStringLiteral("Priority %1").arg(n),
                                 QStringLiteral("p%1").arg(n), words(QStringLiteral("p%1").arg(n)));
        if (p != Priority::p4)
            choice.color = p;
        choice.current = p == parsed;
        rows << choice;
    }
    return rows;
}

QList<FieldChoice> labelRows(const FieldLineEditor& editor, const QString& word) {
    const QString query = word.startsWith(u'@') ? word.mid(1).toLower() : QString();
    QList<FieldChoice> rows;
    bool known = false;
    for (const QString& label : editor.labels()) {
        const QString lower = label.toLower();
        if (lower == query)
            known = true;
        if (rows.size() < 6 && !editor.parsed().labels.contains(label) && lower.startsWith(query))
            rows << row(QStringLiteral("@") + label, std::nullopt, words(QStringLiteral("@") + label));
    }
    if (!query.isEmpty() && !known)
        rows << row(QStringLiteral("New label @") + query, std::nullopt, words(QStringLiteral("@") + query));
    return rows;
}

QList<FieldChoice> projectRows(const FieldLineEditor& editor, const QString& word) {
    const Store::FieldContext& context = editor.context();
    const QString projectQuery = word.startsWith(u'#') ? word.mid(1).toLower() : QString();
    const bool sectionsOnly = word.startsWith(u'/');
    const QString sectionQuery = sectionsOnly ? word.mid(1).toLower() : QString();
    const QString current = editor.parsed().projectName.value_or(context.project);
    QList<FieldChoice> rows;
    for (const QString& section : context.sections.value(current.toLower())) {
        if (rows.size() == 4)
            break;
        if (section.toLower().startsWith(sectionQuery))
            rows << row(current + QStringLiteral(" › ") + section, QStringLiteral("/") + section,
                        words(QStringLiteral("/") + section));
    }
    if (sectionsOnly)
        return rows;
    int projects = 0;
    for (const QString& name : context.projects) {
        if (projects == 6)
            break;
        if (!name.toLower().startsWith(projectQuery))
            continue;
        FieldChoice choice = row(name, QStringLiteral("#") + name, words(QStringLiteral("#") + name));
        choice.current = name == context.project;
        rows << choice;
        ++projects;
    }
    return rows;
}

// The reminder the words of the caret's token read as, on the day the parse
// puts it: the same reader over the same words, anchored to the line's own
// due as the parse anchors it. None unless the parse holds that reminder.
std::optional<Reminder::Kind> caretReminder(const FieldLineEditor& editor, const Store& store) {
    const FieldLineEditor::ActiveField active = editor.activeField();
    if (!active.inToken || !active.range || active.kind != Kind::reminder)
        return std::nullopt;
    const TextRange range = *active.range;
    QList<QuickAddParser::Word> words = QuickAddParser::words(editor.text());
    qsizetype first = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].range.start >= range.start && words[i].range.end <= range.end) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return std::nullopt;
    // The keyword as the parser reads it: "remind", "!", or "!" fused to the first word.
    qsizetype k = first;
    const QString& lead = words[first].text;
    if (lead.toLower() != u"remind" && lead != u"!") {
        if (!lead.startsWith(u'!'))
            return std::nullopt;
        words[first].text = lead.mid(1);
        k = first - 1;
    }
    const auto inToken = [&](qsizetype i) {
        return i >= 0 && i < words.size() && words[i].range.start >= range.start && words[i].range.end <= range.end;
    };
    const QuickAddParser& parser = store.quickAddParser();
    const auto phrase = parser.reminderPhrase(k, words, inToken, store.now());
    if (!phrase)
        return std::nullopt;
    const QuickAddResult& parsed = editor.parsed();
    const Reminder::Kind kind =
        QuickAddParser::anchorReminder(phrase->kind, phrase->timeOnly, parsed.due, parser.dateParser.calendar());
    if (!parsed.reminders.contains(kind))
        return std::nullopt;
    return kind;
}

// A row of its own for the typed reminder ("Monday 9:00 AM" for "next week
// remind at 9am"), kept as typed: what Enter stores for those words.
FieldChoice typedReminderRow(const Common& c, const FieldLineEditor& editor, const Reminder::Kind& kind) {
    QString title;
    if (const auto* relative = kind.asRelative()) {
        title = relative->minutesBefore == 0 ? QStringLiteral("At the time")
                                             : FieldTexts::durationText(relative->minutesBefore) + QStringLiteral(" before");
    } else {
        title = FieldTexts::dayTimeText(kind.asAbsolute()->at, true, c.now, c.calendar);
    }
    const TextRange range = *editor.activeField().range;
    FieldChoice current = row(title, QStringLiteral("now"), words(editor.text().mid(range.start, range.length())));
    current.current = true;
    return current;
}

QList<FieldChoice> reminderRows(const Common& c, const FieldLineEditor& editor, const Store& store) {
    // Each offered row with the reminder it stands for.
    QList<std::pair<FieldChoice, Reminder::Kind>> offered;
    const bool relative = c.due && c.due->hasTime;
    if (relative) {
        const Instant due = c.due->date;
        offered.append({row(QStringLiteral("1 hour before"), FieldTexts::timeText(due.adding(-3600), c.calendar),
                            words(QStringLiteral("remind 1h before"))),
                        Reminder::Kind::relative(60)});
        offered.append({row(QStringLiteral("30 minutes before"), FieldTexts::timeText(due.adding(-1800), c.calendar),
                            words(QStringLiteral("remind 30m before"))),
                        Reminder::Kind::relative(30)});
        offered.append({row(QStringLiteral("At the time"), FieldTexts::timeText(due, c.calendar),
                            words(QStringLiteral("remind at time"))),
                        Reminder::Kind::relative(0)});
        offered.append({row(QStringLiteral("1 day before"),
                            FieldTexts::weekdayText(due.adding(-86400), c.calendar) + u' ' +
                                FieldTexts::timeText(due, c.calendar),
                            words(QStringLiteral("remind 1d before"))),
                        Reminder::Kind::relative(1440)});
    }
    const Instant tomorrow = c.day(1);
    const Instant nine = c.calendar.instant(c.calendar.date(tomorrow), 9, 0);
    offered.append({row(QStringLiteral("Tomorrow ") + FieldTexts::timeText(nine, c.calendar),
                        FieldTexts::weekdayText(tomorrow, c.calendar), words(QStringLiteral("remind tomorrow 9am"))),
                    Reminder::Kind::absolute(nine)});

    // The typed reminder is the offered row that means the same, else a row
    // of its own on top: never a row that reads another day than Enter stores.
    QList<FieldChoice> rows;
    const std::optional<Reminder::Kind> typed = caretReminder(editor, store);
    bool matched = false;
    for (auto& [choice, kind] : offered) {
        if (typed && kind == *typed) {
            choice.current = true;
            matched = true;
        }
    }
    if (typed && !matched)
        rows << typedReminderRow(c, editor, *typed);
    for (const auto& entry : offered)
        rows << entry.first;
    FieldChoice choose = row(QStringLiteral("Choose date and time…"), std::nullopt, act(ActionKind::calendar, Kind::reminder));
    choose.divided = relative;
    rows << choose;
    FieldChoice none = row(QStringLiteral("No reminder"), std::nullopt, words(QStringLiteral("no reminder")));
    none.faint = true;
    rows << none;
    return rows;
}

QList<FieldChoice> startRows(const Common& c) {
    QList<FieldChoice> rows;
    rows << row(QStringLiteral("Today"), FieldTexts::weekdayText(c.day(0), c.calendar), words(QStringLiteral("starts today")));
    rows << row(QStringLiteral("Tomorrow"), FieldTexts::weekdayText(c.day(1), c.calendar),
                words(QStringLiteral("starts tomorrow")));
    rows << row(QStringLiteral("Next week"), FieldTexts::longDateText(c.firstWeekday(2, 7), c.calendar),
                words(QStringLiteral("starts next mon")));
    FieldChoice calendar = row(QStringLiteral("Calendar…"), std::nullopt, act(ActionKind::calendar, Kind::start));
    calendar.divided = true;
    rows << calendar;
    FieldChoice none = row(QStringLiteral("No start date"), std::nullopt, act(ActionKind::remove, Kind::start));
    none.faint = true;
    rows << none;
    return rows;
}

QList<FieldChoice> durationRows(const FieldLineEditor& editor) {
    QList<FieldChoice> rows;
    for (std::int64_t minutes : {15, 30, 45, 60, 90, 120}) {
        const QString w = FieldWords::durationWords(minutes);
        FieldChoice choice = row(FieldTexts::durationText(minutes), w, words(w));
        choice.current = editor.parsed().duration == minutes;
        rows << choice;
    }
    FieldChoice none = row(QStringLiteral("No duration"), std::nullopt, act(ActionKind::remove, Kind::duration));
    none.faint = true;
    none.divided = true;
    rows << none;
    return rows;
}

QList<FieldChoice> overviewRows(const FieldLineEditor& editor, const Store& store) {
    const Store::FieldContext& context = editor.context();
    QStringList labels;
    for (const QString& label : editor.labels().mid(0, 3))
        labels << QStringLiteral("@") + label;
    const QString labelHint = labels.isEmpty() ? QStringLiteral("@label") : labels.join(u' ');
    const QString inbox = store.inbox().name;
    QString example = context.project;
    for (const QString& name : context.projects) {
        if (name != inbox) {
            example = name;
            break;
        }
    }
    QString projectHint = QStringLiteral("#") + example;
    const QStringList sections = context.sections.value(example.toLower());
    if (!sections.isEmpty())
        projectHint += QStringLiteral(" /") + sections.first();
    QList<FieldChoice> rows;
    rows << row(QStringLiteral("Date"), QStringLiteral("tomorrow · fri 3pm · every mon"), act(ActionKind::pick, Kind::date));
    rows << row(QStringLiteral("Priority"), QStringLiteral("p1 p2 p3"), act(ActionKind::pick, Kind::priority));
    rows << row(QStringLiteral("Label"), labelHint, act(ActionKind::pick, Kind::label));
    rows << row(QStringLiteral("Project, section"), projectHint, act(ActionKind::pick, Kind::project));
    rows << row(QStringLiteral("Reminder"), QStringLiteral("remind 9am · remind 1h before"), act(ActionKind::pick, Kind::reminder));
    rows << row(QStringLiteral("Duration"), QStringLiteral("30m · 1h"), act(ActionKind::pick, Kind::duration));
    rows << row(QStringLiteral("Start date"), QStringLiteral("starts mon"), act(ActionKind::pick, Kind::start));
    FieldChoice subtask = row(QStringLiteral("Add a subtask"), QStringLiteral("Shift+Enter"), act(ActionKind::subtask));
    subtask.divided = true;
    rows << subtask;
    return rows;
}

QStringList queryWords(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

}  // namespace

QString FieldChoice::identity() const {
    return title + QChar(0x0001) + detail.value_or(QString());
}

QList<FieldChoice> FieldChoice::rows(const std::optional<Kind>& kind, const FieldLineEditor& editor, const Store& store,
                                     const QString& word, const std::optional<Due>& fallbackDue) {
    if (!kind)
        return overviewRows(editor, store);
    const QuickAddResult& parsed = editor.parsed();
    std::optional<Due> due = parsed.explicitNoDate ? std::nullopt : (parsed.due ? parsed.due : fallbackDue);
    const CivilCalendar& calendar = store.calendar();
    const QString suffix =
        due && due->hasTime ? QStringLiteral(" ") + FieldWords::timeWords(due->date, calendar) : QString();
    const Common common{store.now(), calendar, due, suffix};
    switch (*kind) {
    case Kind::date:
        return dateRows(common, editor);
    case Kind::priority:
        return priorityRows(editor);
    case Kind::label:
        return labelRows(editor, word);
    case Kind::project:
    case Kind::section:
        return projectRows(editor, word);
    case Kind::reminder:
        return reminderRows(common, editor, store);
    case Kind::start:
        return startRows(common);
    case Kind::duration:
        return durationRows(editor);
    }
    return {};
}

int FieldChoice::defaultHighlight(const QList<FieldChoice>& rows, const QString& word) {
    const QString typed = word.toLower();
    if (typed.isEmpty()) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].current)
                return int(i);
        }
        return 0;
    }
    const QStringList query = queryWords(typed);
    // A row that writes back exactly the typed words changes nothing when
    // taken ("tom" already reads as tomorrow): a row that completes them wins.
    std::optional<int> same;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Action& action = rows[i].action;
        if (action.kind != ActionKind::words && action.kind != ActionKind::append)
            continue;
        const QString w = action.words.toLower();
        if (w == typed) {
            if (!same)
                same = int(i);
            continue;
        }
        if (w.startsWith(typed))
            return int(i);
        const QStringList pieces = queryWords(w);
        if (pieces.size() < query.size() || query.isEmpty())
            continue;
        bool all = true;
        for (qsizetype j = 0; j < query.size() && all; ++j)
            all = pieces[j].startsWith(query[j]);
        if (all)
            return int(i);
    }
    if (same)
        return *same;
    // Nothing completes the typed words: the row that reads as them.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].current)
            return int(i);
    }
    return 0;
}

bool FieldChoice::applyTo(FieldLineEditor& editor, const Action& action, const FieldLineEditor::ActiveField& active) {
    switch (action.kind) {
    case ActionKind::words:
        editor.apply(action.words, active.range);
        return true;
    case ActionKind::append:
        editor.apply(action.words, std::nullopt);
        return true;
    case ActionKind::pick:
        editor.focus(action.field);
        return true;
    case ActionKind::remove:
        if (action.field)
            editor.clear(*action.field);
        return true;
    case ActionKind::calendar:
    case ActionKind::subtask:
        break;
    }
    return false;
}

}  // namespace qiro
