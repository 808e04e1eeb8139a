#include "Qiro/Handoffs/QuestionAnswerWords.h"

#include "QiroCore/Foundation/Text.h"

#include <QStringList>

namespace qiro::DirectRunText {

namespace {

const QString kKivAsked = QStringLiteral("Kiv asked: ");
const QString kOwnerChose = QStringLiteral("Owner chose: ");

QString oneLine(const QString& text) {
    return text.simplified();
}

}  // namespace

QString questionAnswer(const QString& question, const QString& choice) {
    return kKivAsked + QString::fromUtf8(text::utf8Prefix(oneLine(question), 600)) + u'\n' + kOwnerChose + oneLine(choice);
}

QString ownersOwn(const QString& words) {
    QStringList kept;
    for (const QString& line : words.split(u'\n')) {
        if (line.startsWith(kKivAsked))
            continue;
        kept << (line.startsWith(kOwnerChose) ? line.mid(kOwnerChose.size()) : line);
    }
    return kept.join(u'\n');
}

}  // namespace qiro::DirectRunText
