#include "Qiro/TaskDetail/UsedReceiptModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Text/RichText.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "Qiro/TaskChat/TaskConversation.h"
#include "Qiro/TaskChat/UsedReceipt.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/TaskResult.h"
#include "QiroCore/Store/Store.h"

#include <QVariantMap>

namespace qiro {

namespace {

// The receipt of the answer kept on the comment (or the task's result it shows).
std::optional<ContextReceipt> answerReceipt(const Store& store, const TaskItem& task,
                                            const std::optional<QUuid>& commentID) {
    if (!commentID)
        return std::nullopt;
    for (const Comment& comment : store.comments(task.id())) {
        if (comment.id != *commentID)
            continue;
        if (const std::optional<TaskResult> result = recordReceiptResult(comment, task))
            return result->used;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

UsedReceiptModel::UsedReceiptModel(QObject* parent) : TaskReadingModel(parent) {}

SidePane* UsedReceiptModel::sidePane() const {
    return m_sidePane;
}

void UsedReceiptModel::setSidePane(SidePane* sidePane) {
    if (!assignInput(*this, m_sidePane, sidePane, &UsedReceiptModel::sidePaneChanged))
        return;
    refresh();
}

bool UsedReceiptModel::hasInputs() const {
    return TaskReadingModel::hasInputs() && m_sidePane;
}

QString UsedReceiptModel::commentIDText() const {
    return m_commentID ? m_commentID->toString(QUuid::WithoutBraces) : QString();
}

void UsedReceiptModel::setCommentIDText(const QString& text) {
    const QUuid id = QUuid::fromString(text);
    const std::optional<QUuid> next = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
    if (next == m_commentID)
        return;
    m_commentID = next;
    Q_EMIT inputsChanged();
    refresh();
}

void UsedReceiptModel::setDetails(const QString& details) {
    if (details == m_details)
        return;
    m_details = details;
    Q_EMIT inputsChanged();
    refresh();
}

void UsedReceiptModel::setIncludesRunDetails(bool includes) {
    if (includes == m_includesRunDetails)
        return;
    m_includesRunDetails = includes;
    Q_EMIT inputsChanged();
    refresh();
}

void UsedReceiptModel::openLayer(const QString& kind) const {
    if (hasInputs() && m_taskID)
        openLayerSource(*m_store, *m_sidePane, *m_taskID, kind);
}

void UsedReceiptModel::refresh() {
    QString mode;
    QString title;
    QString detailsText;
    QString spendLine;
    QString readLine;
    QVariantList layers;
    QString searchLine;
    const std::optional<TaskItem> task =
        hasInputs() && m_taskID ? m_store->task(*m_taskID) : std::optional<TaskItem>();
    if (task) {
        const Store& store = *m_store;
        const std::optional<ContextReceipt> receipt = answerReceipt(store, *task, m_commentID);
        // The spend line only once the run holds nothing back.
        const SharedOptional<DirectRun>& run = task->directRun();
        const bool holds = run && run->heldMicros && *run->heldMicros > 0;
        if (m_includesRunDetails && !holds)
            spendLine = spendDetailLine(m_rows->handoffState(), *task).value_or(QString());
        // A disclosure that would open onto nothing is not shown.
        if (receipt || !m_details.isEmpty() || !spendLine.isEmpty()) {
            mode = QStringLiteral("disclosure");
            title = receipt ? receipt->usedLine().value_or(QStringLiteral("Run details")) : QStringLiteral("Run details");
            if (!m_details.isEmpty())
                detailsText = cachedRichText(m_details);
        } else if (taskIsWithKiv(*m_handoffs, *task)) {
            mode = QStringLiteral("reads");
        }
        if (receipt) {
            readLine = formatDate(receipt->read, store.calendar(), u"MMMdjmm", u"MMM d, h:mm a") +
                       QStringLiteral(" \u00B7 ") + UsedReceipt::routeText(*receipt);
            const KivContext context = compileTaskContext(store, *task);
            for (const ContextReceipt::Layer& layer : receipt->layers) {
                const bool notes = layer.kind == KivContext::Kind::notes;
                const auto current = std::find_if(context.layers.cbegin(), context.layers.cend(),
                                                  [&](const KivContext::Layer& l) { return l.kind == layer.kind; });
                const bool changed = UsedReceipt::layerChanged(layer, *task, store);
                layers << QVariantMap{
                    {QStringLiteral("kind"), QString::fromLatin1(rawValue(layer.kind))},
                    {QStringLiteral("title"), notes ? QStringLiteral("This task's description") : layer.name},
                    {QStringLiteral("current"), current != context.layers.cend()},
                    {QStringLiteral("text"), current != context.layers.cend() ? current->text : QString()},
                    {QStringLiteral("changed"), changed},
                    {QStringLiteral("canOpen"), current != context.layers.cend() && !notes},
                    {QStringLiteral("openTitle"), QStringLiteral("Open ") + layer.name},
                    {QStringLiteral("readFirst"), UsedReceipt::readFirstText(layer).value_or(QString())}};
            }
            searchLine = UsedReceipt::searchText(*receipt).value_or(QString());
        }
    }
    if (mode == m_mode && title == m_title && detailsText == m_detailsText && spendLine == m_spendLine &&
        readLine == m_readLine && layers == m_layers && searchLine == m_searchLine)
        return;
    m_mode = mode;
    m_title = title;
    m_detailsText = detailsText;
    m_spendLine = spendLine;
    m_readLine = readLine;
    m_layers = layers;
    m_searchLine = searchLine;
    Q_EMIT changed();
}

}  // namespace qiro
