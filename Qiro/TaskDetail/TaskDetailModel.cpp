#include "Qiro/Base/InputField.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/TaskDetailModel.h"
#include "Qiro/Base/ProjectColorName.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/TaskDetail/RecordEntryList.h"

#include "Qiro/TaskChat/InstructionProposal.h"
#include "Qiro/TaskChat/TaskConversation.h"

#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Text/RichText.h"
#include "Qiro/Text/RowDueLabel.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Store/BriefDocument.h"
#include "QiroCore/Store/Store.h"

#include <QThread>
#include <QUrl>
#include <QVariantMap>

namespace qiro {

namespace {

const QString kTemplateScheme = QStringLiteral("kiv-template:");

QString idString(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace

TaskDetailModel::TaskDetailModel(QObject* parent) : QObject(parent), m_comments(new RecordEntryList(this)) {}

TaskDetailModel::~TaskDetailModel() = default;

bool TaskDetailModel::ready() const {
    return m_store && m_completion && m_rows && m_detail && m_talk && m_fieldEdits && m_selection && m_pageEdits &&
           m_sidePane;
}

Store* TaskDetailModel::store() const {
    return m_store;
}

Completion* TaskDetailModel::completion() const {
    return m_completion;
}

RowInputs* TaskDetailModel::rows() const {
    return m_rows;
}

TaskDetail* TaskDetailModel::taskDetail() const {
    return m_detail;
}

TalkState* TaskDetailModel::talk() const {
    return m_talk;
}

FieldEdits* TaskDetailModel::fieldEdits() const {
    return m_fieldEdits;
}

Selection* TaskDetailModel::selection() const {
    return m_selection;
}

PageEdits* TaskDetailModel::pageEdits() const {
    return m_pageEdits;
}

SidePane* TaskDetailModel::sidePane() const {
    return m_sidePane;
}

template <typename T>
void TaskDetailModel::setFeature(QPointer<T>& slot, T* value, void (TaskDetailModel::*changed)()) {
    if (assignInput(*this, slot, value, changed, [this] { rewatch(); }))
        refresh();
}

void TaskDetailModel::rewatch() {
    for (const auto& c : m_watch)
        disconnect(c);
    m_watch.clear();
    if (ready()) {
        m_watch << connect(m_store, &Store::snapshotChanged, this, &TaskDetailModel::scheduleRefresh)
                << connect(m_completion, &Completion::pendingCompletionsChanged, this,
                           &TaskDetailModel::scheduleRefresh)
                << connect(&m_rows->handoffState(), &HandoffState::changed, this, &TaskDetailModel::scheduleRefresh)
                << connect(m_detail, &TaskDetail::taskChatChanged, this, &TaskDetailModel::scheduleRefresh)
                // A waiting change names the comment that asks for it.
                << connect(m_talk, &TalkState::archiveChanged, this, &TaskDetailModel::scheduleRefresh);
    }
}

void TaskDetailModel::setStore(Store* store) {
    setFeature(m_store, store, &TaskDetailModel::storeChanged);
}

void TaskDetailModel::setCompletion(Completion* completion) {
    setFeature(m_completion, completion, &TaskDetailModel::completionChanged);
}

void TaskDetailModel::setRows(RowInputs* rows) {
    setFeature(m_rows, rows, &TaskDetailModel::rowsChanged);
}

void TaskDetailModel::setTaskDetail(TaskDetail* taskDetail) {
    setFeature(m_detail, taskDetail, &TaskDetailModel::taskDetailChanged);
}

void TaskDetailModel::setTalk(TalkState* talk) {
    setFeature(m_talk, talk, &TaskDetailModel::talkChanged);
}

void TaskDetailModel::setFieldEdits(FieldEdits* fieldEdits) {
    setFeature(m_fieldEdits, fieldEdits, &TaskDetailModel::fieldEditsChanged);
}

void TaskDetailModel::setSelection(Selection* selection) {
    setFeature(m_selection, selection, &TaskDetailModel::selectionChanged);
}

void TaskDetailModel::setPageEdits(PageEdits* pageEdits) {
    setFeature(m_pageEdits, pageEdits, &TaskDetailModel::pageEditsChanged);
}

void TaskDetailModel::setSidePane(SidePane* sidePane) {
    setFeature(m_sidePane, sidePane, &TaskDetailModel::sidePaneChanged);
}

QString TaskDetailModel::taskIDText() const {
    return m_taskID ? idString(*m_taskID) : QString();
}

void TaskDetailModel::setTaskIDText(const QString& text) {
    const QUuid id = QUuid::fromString(text);
    const std::optional<QUuid> next = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
    if (next == m_taskID)
        return;
    m_taskID = next;
    Q_EMIT taskIDChanged();
    refresh();
    loadFromStore();
}

void TaskDetailModel::setNewSubtask(const QString& text) {
    if (text == m_newSubtask)
        return;
    m_newSubtask = text;
    Q_EMIT newSubtaskChanged();
}

void TaskDetailModel::setAddingSubtask(bool adding) {
    if (adding == m_addingSubtask)
        return;
    m_addingSubtask = adding;
    Q_EMIT addingSubtaskChanged();
}

// MARK: Reading the task

void TaskDetailModel::scheduleRefresh() {
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void TaskDetailModel::refresh() {
    Q_ASSERT(QThread::currentThread() == thread());
    const std::optional<TaskItem> task = ready() && m_taskID ? m_store->task(*m_taskID) : std::nullopt;
    m_exists = task.has_value();
    QVariantList subtasks;
    QList<RecordEntryList::Row> comments;
    // The lists are published at the end, each only when it changed.
    const auto publish = [&] {
        if (subtasks != m_subtasks) {
            m_subtasks = std::move(subtasks);
            Q_EMIT subtasksChanged();
        }
        m_comments->setRows(std::move(comments));
        Q_EMIT changed();
    };
    m_templates.clear();
    m_suggestions.clear();
    m_sectionName.clear();
    m_parentID.clear();
    m_parentTitle.clear();
    m_reading = false;
    if (!task) {
        publish();
        return;
    }
    const Store& store = *m_store;
    // The pane lays out a bounded part of a title, however long it is.
    m_title = text::shownPart(task->content());
    m_hasNoteBlock = bool(task->kivNoteBlock());
    m_projectID = idString(task->projectID());
    const std::optional<Project> project = store.project(task->projectID());
    m_projectName = project ? project->name : QStringLiteral("Inbox");
    const ProjectColor color = project ? project->color : ProjectColor::slate;
    m_projectColor = projectColorName(color);
    if (task->sectionID()) {
        if (const std::optional<ProjectSection> section = store.section(*task->sectionID()))
            m_sectionName = section->name;
    }
    if (task->parentID())
        if (const std::optional<TaskItem> parent = store.task(*task->parentID())) {
            m_parentID = idString(parent->id());
            m_parentTitle = text::shownPart(parent->content());
        }

    // Subtasks: held completions strike through but count only once committed.
    const QList<TaskItem> children = store.children(*m_taskID);
    int completed = 0;
    for (const TaskItem& child : children) {
        const bool done = child.isCompleted() || m_completion->pendingCompletions().contains(child.id());
        completed += child.isCompleted() ? 1 : 0;
        QVariantMap row;
        row.insert(QStringLiteral("id"), idString(child.id()));
        row.insert(QStringLiteral("title"), cachedRichText(text::shownPart(child.content())));
        row.insert(QStringLiteral("done"), done);
        row.insert(QStringLiteral("priority"), int(child.priority()));
        if (child.due()) {
            Due day = *child.due();
            day.hasTime = false;
            row.insert(QStringLiteral("dueText"), rowDueLabel(day, store.calendar(), store.now()));
        } else {
            row.insert(QStringLiteral("dueText"), QString());
        }
        subtasks << row;
    }
    m_subtaskHeader = children.isEmpty()
                          ? QStringLiteral("Subtasks")
                          : QStringLiteral("Subtasks  %1/%2").arg(completed).arg(children.size());

    // The record.
    const std::optional<QUuid> confirmUnder = m_detail->recordCommentID(*m_taskID);
    m_hasRecord = m_detail->hasRecord(*task);
    std::optional<qsizetype> latestAnswer;
    const std::optional<QMap<QUuid, InstructionEdit>>& proposals = m_talk->archive().taskChatProposals;
    RecordTimeTexts times(store.now(), store.calendar());
    const QList<Comment> record = store.comments(*m_taskID);
    for (qsizetype i = 0; i < record.size(); ++i) {
        const Comment& comment = record.at(i);
        // A run of a hand-off's progress reports shows as one line, its latest.
        if (i + 1 < record.size() && m_detail->isProgressLine(comment.id) && m_detail->isProgressLine(record.at(i + 1).id))
            continue;
        RecordEntryList::Row entry;
        entry.id = comment.id;
        entry.agent = comment.author == Comment::Author::agent;
        entry.header = (entry.agent ? QStringLiteral("Kiv") : QStringLiteral("You")) + QStringLiteral(" · ") +
                       times.text(comment.at);
        // The body once, not again as its draft.
        entry.body = recordEntryText(comment);
        if (comment.draft)
            entry.draft = *comment.draft;
        if (comment.draftTo)
            entry.draftTo = *comment.draftTo;
        entry.learned = bool(comment.learned);
        // A description proposal shows its card, which asks in place of Confirm and Cancel.
        const auto proposal = proposals ? proposals->constFind(comment.id) : QMap<QUuid, InstructionEdit>::const_iterator();
        if (proposals && proposal != proposals->cend())
            entry.proposal = instructionProposalCard(*proposal);
        entry.confirms = !entry.proposal && confirmUnder && *confirmUnder == comment.id;
        // The answer's receipt: the sources of the result kept on the entry.
        const std::optional<TaskResult> receipt = recordReceiptResult(comment, *task);
        if (receipt && receipt->sources) {
            int number = 0;
            for (const OpenRouterSource& source : *receipt->sources)
                entry.sources << QVariantMap{{QStringLiteral("number"), ++number},
                                             {QStringLiteral("title"), source.title},
                                             {QStringLiteral("site"), sourceSiteName(source.url)},
                                             {QStringLiteral("url"), source.url.toString()}};
        }
        // An answer: its used receipt goes under it; the latest also shows the run's spend.
        entry.hasAnswer = receipt.has_value();
        if (receipt)
            latestAnswer = comments.size();
        entry.hasUndo = m_detail->hasTaskChatUndo(comment.id);
        entry.canUndo = m_detail->canUndoTaskChatChange(comment.id);
        comments << std::move(entry);
    }
    if (latestAnswer)
        comments[*latestAnswer].latestAnswer = true;
    m_templates = m_detail->briefTemplates(*m_taskID);
    m_suggestions = m_detail->suggestedSubtasks(*m_taskID);
    m_reading = m_detail->isTaskChatReading(*m_taskID);
    publish();
}

// MARK: Drafts and subtasks

void TaskDetailModel::prepareAhead() const {
    if (!ready())
        return;
    const Store& store = *m_store;
    const Store::FieldContext context = store.fieldContext();
    store.quickAddParser().parse(QStringLiteral("Call back tomorrow at 6pm p1"), context.projects, store.now(),
                                 context.sections, context.project, QuickAddMode::task);
    RecordTimeTexts times(store.now(), store.calendar());
    times.text(store.now());
    times.text(store.now().adding(-3 * 86400.0));
}

void TaskDetailModel::loadFromStore() {
    if (!ready() || !m_taskID)
        return;
    const QString text = m_fieldEdits->subtaskDraft(*m_taskID);
    setNewSubtask(text);
    setAddingSubtask(!text.isEmpty());
}

bool TaskDetailModel::takeSubtaskEditRequest() {
    if (!ready() || !m_taskID || m_selection->subtaskEditRequest() != m_taskID)
        return false;
    m_selection->setSubtaskEditRequest(std::nullopt);
    setAddingSubtask(true);
    return true;
}

void TaskDetailModel::saveDraft() {
    if (ready() && m_taskID)
        m_fieldEdits->setSubtaskDraft(*m_taskID, m_newSubtask);
}

void TaskDetailModel::submitNewSubtask() {
    if (!ready() || !m_taskID)
        return;
    const QString line = m_newSubtask;
    setNewSubtask(QString());
    if (!line.trimmed().isEmpty())
        m_pageEdits->addSubtask(line, *m_taskID);
}

// MARK: Templates

QString TaskDetailModel::templateLink(const QString& title) {
    return kTemplateScheme + QString::fromLatin1(QUrl::toPercentEncoding(title));
}

bool TaskDetailModel::mentionsTemplate(const QString& description) const {
    return !m_templates.isEmpty() && !Brief::mentions(m_templates, description).isEmpty();
}

QString TaskDetailModel::linkedDescription(const QString& description) const {
    const auto mentions = Brief::mentions(m_templates, description);
    QString html;
    qsizetype at = 0;
    const auto plain = [](const QString& text) {
        return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    for (const auto& [title, range] : mentions) {
        if (range.start < at || range.end > description.size())
            continue;
        html += plain(description.mid(at, range.start - at));
        html += QStringLiteral("<a href=\"") + templateLink(title).toHtmlEscaped() + QStringLiteral("\">") +
                plain(description.mid(range.start, range.end - range.start)) + QStringLiteral("</a>");
        at = range.end;
    }
    html += plain(description.mid(at));
    return html;
}

bool TaskDetailModel::endsWithTemplateWord(const QString& description) {
    qsizetype end = description.size();
    while (end > 0 && (description.at(end - 1) == QLatin1Char(' ') || description.at(end - 1) == QLatin1Char('\t')))
        --end;
    return description.left(end).endsWith(QStringLiteral("template"), Qt::CaseInsensitive);
}

QString TaskDetailModel::insertTemplate(const QString& description, const QString& title) {
    qsizetype start = 0;
    qsizetype end = description.size();
    const auto blank = [&](qsizetype i) {
        return description.at(i) == QLatin1Char(' ') || description.at(i) == QLatin1Char('\t');
    };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    const QString trimmed = description.mid(start, end - start);
    return trimmed.left(std::max<qsizetype>(0, trimmed.size() - 8)) + title + QStringLiteral(" template");
}

bool TaskDetailModel::openTemplateLink(const QString& url) {
    if (!url.startsWith(kTemplateScheme))
        return false;
    QString rest = url;
    rest.remove(kTemplateScheme);
    const QString name = QUrl::fromPercentEncoding(rest.toLatin1());
    if (ready())
        m_sidePane->openBrief(m_projectID, name);
    return true;
}

}  // namespace qiro
