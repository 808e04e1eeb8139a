#include "Qiro/TaskChat/TaskChatTools.h"

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkOperation.h"

#include <QRegularExpression>
#include <QStringList>

namespace qiro::TaskChatTools {

bool hasWholeWord(const QString& text, const QStringList& words) {
    QString word;
    const QString lower = text.toLower();
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && lower.at(i).isLetter()) {
            word += lower.at(i);
            continue;
        }
        if (!word.isEmpty() && words.contains(word))
            return true;
        word.clear();
    }
    return false;
}

bool mentionsSubtasks(const QString& text) {
    static const QRegularExpression subtaskWords(
        QStringLiteral("\\b(?:sub[ -]?tasks?|children|child|(?:first|second|third|fourth|fifth|last)\\s+one)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return hasWholeWord(text, {QStringLiteral("them"), QStringLiteral("those"), QStringLiteral("these")}) ||
           subtaskWords.match(text).hasMatch();
}

bool mentionsOrdinalPick(const QString& ordinal, const QString& lowercased) {
    const QRegularExpression pattern(QStringLiteral("\\b") + QRegularExpression::escape(ordinal) +
                                     QStringLiteral("\\s+(?:one|subtask|child|call)\\b"));
    return pattern.match(lowercased).hasMatch();
}

bool isOpenTaskEdit(const TalkOperation& operation) {
    using Action = AppCommandRegistry::Action;
    if (operation.scope != TalkOperation::Scope::open)
        return false;
    switch (operation.action) {
    case Action::taskCreate:
    case Action::confirm:
    case Action::cancel:
    case Action::undo:
        return false;
    default:
        return AppCommandRegistry::tool(operation.action).confirmation != AppCommandRegistry::Confirmation::proposal;
    }
}

bool declines(const QString& reply) {
    static const QStringList phrases{QStringLiteral("can't"),          QStringLiteral("cannot"),
                                     QStringLiteral("unable"),         QStringLiteral("not able"),
                                     QStringLiteral("don't support"),  QStringLiteral("do not support"),
                                     QStringLiteral("not supported"),  QStringLiteral("can't access")};
    const QString lower = reply.toLower().replace(QChar(0x2019), QLatin1Char('\''));
    for (const QString& phrase : phrases)
        if (lower.contains(phrase))
            return true;
    return false;
}

bool speaksOfCalls(const QString& text) {
    static const QRegularExpression phone(QStringLiteral("\\b(?:calls?|phone|dial)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return phone.match(text).hasMatch();
}

}  // namespace qiro::TaskChatTools
