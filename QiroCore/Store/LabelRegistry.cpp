#include "QiroCore/Store/LabelRegistry.h"

#include <QSet>

#include <optional>
#include <unicode/unistr.h>
#include <unicode/uchar.h>

namespace qiro {

namespace {

bool isSeparator(char32_t c) {
    // Unicode White_Space: spaces, tabs, line breaks, NBSP, the other Zs.
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

}  // namespace

QStringList splitWords(const QString& text) {
    QStringList words;
    const qsizetype n = text.size();
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < n) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (isSeparator(c)) {
            if (start >= 0) {
                words.append(text.mid(start, i - start));
                start = -1;
            }
        } else if (start < 0) {
            start = i;
        }
        i += width;
    }
    if (start >= 0)
        words.append(text.mid(start));
    return words;
}

QString labelForm(const QString& text) {
    // Fast path: most labels are one word already.
    bool plain = !text.isEmpty();
    for (QChar ch : text) {
        if (ch.isSurrogate() || isSeparator(ch.unicode())) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    return splitWords(text).join(QLatin1Char('_'));
}

QString labelKeyOf(const QString& label) {
    return labelKey(labelForm(label));
}

QString labelKey(const QString& form) {
    bool ascii = true;
    for (QChar ch : form) {
        if (ch.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return form.toLower();
    icu::UnicodeString s(reinterpret_cast<const UChar*>(form.utf16()), static_cast<int32_t>(form.size()));
    s.foldCase(U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

QStringList LabelRegistry::merge(const QStringList& labels) {
    QStringList result;
    if (labels.isEmpty())
        return result;
    result.reserve(labels.size());
    QSet<QString> seen;
    for (const QString& label : labels) {
        QString form = labelForm(label);
        if (form.isEmpty())
            continue;
        QString key = labelKey(form);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        auto it = byKey.constFind(key);
        if (it != byKey.constEnd()) {
            result.append(it.value());
        } else {
            byKey.insert(key, form);
            names.append(form);
            result.append(std::move(form));
        }
    }
    return result;
}

void canonicalizeTaskLabels(LabelRegistry& registry, QList<TaskItem>& tasks) {
    QHash<QStringList, std::optional<QStringList>> canonicalOf;  // none: already canonical
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QStringList& current = tasks.at(i).labels();
        if (current.isEmpty())
            continue;
        auto known = canonicalOf.constFind(current);
        if (known == canonicalOf.constEnd()) {
            QStringList canonical = registry.merge(current);
            known = canonicalOf.insert(current, canonical != current ? std::optional(std::move(canonical)) : std::nullopt);
        }
        if (known.value())
            tasks[i].setLabels(*known.value());
    }
}

}  // namespace qiro
