#include "QiroCore/Foundation/Plural.h"

#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Text.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>

namespace qiro::plural {

namespace {

// The locale whose rules choose between the English forms.
icu::Locale rulesLocale() {
    const icu::Locale app(text::collationLocale().toUtf8().constData());
    if (qstrcmp(app.getLanguage(), "en") == 0)
        return app;
    return icu::Locale::getEnglish();
}

// ICU's rule objects are not documented as safe to share between threads:
// one per thread, made again when the app's locale changes.
const icu::PluralRules* rules() {
    thread_local std::unique_ptr<icu::PluralRules> cached;
    thread_local QString cachedFor;
    const QString wanted = text::collationLocale();
    if (!cached || cachedFor != wanted) {
        UErrorCode status = U_ZERO_ERROR;
        cached.reset(icu::PluralRules::forLocale(rulesLocale(), status));
        if (U_FAILURE(status))
            cached.reset();
        cachedFor = wanted;
    }
    return cached.get();
}

}  // namespace

QString category(qint64 count) {
    if (const icu::PluralRules* r = rules())
        return icutext::toQString(r->select(static_cast<double>(count)));
    // No rules at all (ICU data missing): English's own rule for whole numbers.
    return count == 1 || count == -1 ? QStringLiteral("one") : QStringLiteral("other");
}

QString form(qint64 count, QStringView one, QStringView other) {
    return (category(count) == u"one" ? one : other).toString();
}

QString number(qint64 count) {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
    return locale.toString(count);
}

QString counted(qint64 count, QStringView one, QStringView other) {
    return number(count) + u' ' + form(count, one, other);
}

}  // namespace qiro::plural
