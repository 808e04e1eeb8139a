#include "QiroCore/Assistant/TalkPermissions.h"

namespace qiro::TalkPermissions {

namespace {

bool isLetter(char32_t c, bool inRun) {
    if (QChar::isLetter(c))
        return true;
    // A combining mark stays with the letter before it ("café" written decomposed).
    return inRun && QChar::category(c) == QChar::Mark_NonSpacing;
}

const QStringList kRefusalPhrases{
    QStringLiteral("can't"),          QStringLiteral("cannot"),           QStringLiteral("unable"),
    QStringLiteral("not able"),       QStringLiteral("don't support"),    QStringLiteral("do not support"),
    QStringLiteral("not supported"),  QStringLiteral("can't access"),
};

QString straightApostrophes(QString text) {
    return text.replace(QChar(0x2019), QLatin1Char('\''));
}

}  // namespace

const QSet<Action>& completionActions() {
    static const QSet<Action> set{Action::taskComplete, Action::taskCompleteForever, Action::taskCompleteReset};
    return set;
}

QList<QStringView> letterWords(QStringView text) {
    QList<QStringView> out;
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (isLetter(c, start >= 0)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            out.append(text.mid(start, i - start));
            start = -1;
        }
        i += width;
    }
    if (start >= 0)
        out.append(text.mid(start));
    return out;
}

bool replyRefuses(const QString& reply) {
    const QString lower = straightApostrophes(reply.toLower());
    for (const QString& phrase : kRefusalPhrases)
        if (lower.contains(phrase))
            return true;
    return false;
}


}  // namespace qiro::TalkPermissions
