#include "QiroCore/Assistant/TalkActionNames.h"

#include "QiroCore/Parsing/Regex.h"

#include <QHash>

namespace qiro::TalkActionNames {

namespace {

using A = AppCommandRegistry::Action;

// Words that say Kiv or its work is meant, once a leading address ("Kiv, …")
// is gone: the owner may address Kiv in any sentence.
const QString kKiv = QStringLiteral(R"(\bkiv\b|\bagents?\b)");

QHash<A, QString> buildPatterns() {
    QHash<A, QString> p;
    // Settings: the setting's own noun.
    p.insert(A::settingsAppearance, QStringLiteral(R"(\b(?:appearance|dark|light|themes?|colou?r\s+scheme)\b)"));
    p.insert(A::settingsTextSize,
             QStringLiteral(R"(\b(?:text|font|type|letter)\s*-?\s*sizes?\b|\bfonts?\b|)"
                            R"(\b(?:bigger|larger|smaller|huge|large|small)\s+(?:text|type|letters)\b|)"
                            R"(\btext\b.{0,40}\b(?:bigger|larger|smaller|standard|normal)\b|\bzoom\b)"));
    p.insert(A::settingsWeekStart,
             QStringLiteral(R"(\bweeks?\b.{0,40}\b(?:starts?|starting|begins?|beginning)\b|)"
                            R"(\b(?:starts?|starting|begins?|beginning)\b.{0,40}\bweeks?\b|)"
                            R"(\bfirst\s+day\s+of\s+(?:the\s+|my\s+|a\s+)?week\b)"));
    p.insert(A::settingsOpenAtLogin, QStringLiteral(R"(\blog\s*-?\s*in\b|\blogins?\b|\bsign\s*-?\s*in\b|)"
                                                   R"(\bstart\s*-?\s*up\b|\bautostart\b|\bboot\b)"));
    p.insert(A::settingsTimeZone, QStringLiteral(R"(\btime\s*-?\s*zones?\b|\btimezones?\b)"));
    p.insert(A::settingsDefaultReminder,
             QStringLiteral(R"(\b(?:default|usual|standard|normal)\s+reminders?\b|)"
                            R"(\breminders?\b.{0,40}\b(?:default|usual|standard)\b)"));
    p.insert(A::settingsResetSubtasks,
             QStringLiteral(R"(\bsub\s*-?\s*tasks?\b.{0,60}\breset\b|\breset\b.{0,60}\bsub\s*-?\s*tasks?\b)"));
    p.insert(A::settingsAbout, QStringLiteral(R"(\babout\s+me\b)"));
    // External and dialog actions.
    p.insert(A::exportProject, QStringLiteral(R"(\bexport\w*)"));
    p.insert(A::dataExport, QStringLiteral(R"(\bexport\w*)"));
    p.insert(A::dataImport, QStringLiteral(R"(\bimport\w*)"));
    p.insert(A::backupOpen, QStringLiteral(R"(\bbackups?\b|\bback\s+up\b|\brestor\w*)"));
    p.insert(A::taskCopyLink, QStringLiteral(R"(\blinks?\b)"));
    p.insert(A::agentCopyDraft, QStringLiteral(R"(\b(?:drafts?|results?)\b)"));
    // Kiv's work: Kiv, or the thing of Kiv's the action handles.
    // "Start" is the program's own word for a hand-off ("start on the report");
    // which task it lands on is the dispatcher's check of the named tasks.
    p.insert(A::agentStart, kKiv + QStringLiteral(R"(|\bdelegat\w*|\bhand\s*-?\s*off\b|\bhandoff\b|)"
                                                  R"(\bhand\b.{0,80}\b(?:over|off|to)\b|^\s*(?:start|begin)\b)"));
    p.insert(A::agentStop, QStringLiteral(R"(\b(?:stop|stopping|cancel|halt|quit)\b|\btake\b.{0,80}\bback\b)"));
    p.insert(A::agentRetry, QStringLiteral(R"(\b(?:retry|restart)\b|\btry\b.{0,60}\bagain\b)"));
    p.insert(A::agentAnswer, kKiv + QStringLiteral(R"(|\b(?:answer|reply|respond)\w*|\bquestion\b)"));
    p.insert(A::agentAccept, kKiv + QStringLiteral(R"(|\b(?:accept|approve)\w*|\b(?:drafts?|results?|suggestions?|proposal)\b)"));
    p.insert(A::agentDismiss, QStringLiteral(R"(\b(?:dismiss|reject|discard)\w*)"));
    p.insert(A::agentEditResult, kKiv + QStringLiteral(R"(|\b(?:drafts?|results?)\b)"));
    p.insert(A::agentAddSuggestions, kKiv + QStringLiteral(R"(|\bsuggest\w*)"));
    p.insert(A::agentHoldSuggestions, kKiv + QStringLiteral(R"(|\bsuggest\w*|\bhold\b)"));
    p.insert(A::agentHoldDraft, kKiv + QStringLiteral(R"(|\b(?:drafts?|results?|hold)\b)"));
    p.insert(A::agentKeepWatching, QStringLiteral(R"(\bwatch\w*)"));
    p.insert(A::agentAnswerDefault, kKiv + QStringLiteral(R"(|\b(?:default|suggested|answer)\b)"));
    p.insert(A::agentLearnAccept, kKiv + QStringLiteral(R"(|\b(?:remember|learn\w*|lines?)\b)"));
    p.insert(A::agentLearnDecline, kKiv + QStringLiteral(R"(|\b(?:declin\w*|learn\w*|lines?)\b)"));
    p.insert(A::agentLearnUndo, kKiv + QStringLiteral(R"(|\b(?:forget|learn\w*|lines?)\b)"));
    p.insert(A::agent_message, kKiv + QStringLiteral(R"(|\b(?:steer|message)\w*)"));
    return p;
}

// The words lower-cased, typographic apostrophes straightened, a leading
// address to Kiv dropped.
QString prepared(const QString& words) {
    QString text = words.toLower();
    text.replace(QChar(0x2019), QLatin1Char('\''));
    static const Regex address(QStringLiteral(R"(^\s*(?:(?:hey|hi|ok|okay|please)[\s,]+)*kiv\b[\s,:;!.\-]*)"));
    if (const std::optional<RegexMatch> m = address.firstMatch(text))
        text.remove(0, m->end());
    return text;
}

}  // namespace

bool wordsNameAction(AppCommandRegistry::Action action, const QString& words) {
    static const QHash<A, Regex> patterns = [] {
        QHash<A, Regex> compiled;
        const QHash<A, QString> sources = buildPatterns();
        for (auto it = sources.cbegin(); it != sources.cend(); ++it)
            compiled.insert(it.key(), Regex(it.value()));
        return compiled;
    }();
    const auto it = patterns.constFind(action);
    if (it == patterns.cend())
        return true;
    return it->hasMatch(prepared(words));
}

}  // namespace qiro::TalkActionNames
