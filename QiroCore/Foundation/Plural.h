#pragma once
// Counts written with the form of their word that the count takes: "1 task",
// "2 tasks", "1 needs you", "3 need you". Every text that puts a number before
// a noun or a verb goes through here rather than testing for 1 itself.
//
// The words the program ships are English, so a caller gives an English pair:
// the form for ICU's plural category "one" and the form for every other
// category. The category comes from ICU's plural rules for the app's locale
// (text::collationLocale) when that locale is English; under any other locale
// English's own rules decide, since another language's categories would pick
// the wrong English word (Russian files 21 under "one": "21 task").
// Counts are written with the locale's digit grouping ("1,443 tasks"), as
// every count the program shows is. Thread-safe.

#include <QString>
#include <QStringView>

namespace qiro::plural {

// ICU's plural category of `count` under the rules described above: "one" or
// "other" for English ("zero", "two", "few" and "many" never occur there).
QString category(qint64 count);

// `one` when `count` falls in the category "one", else `other`.
QString form(qint64 count, QStringView one, QStringView other);

// The count with the locale's digit grouping: 1443 is "1,443" in English;
// with no locale chosen (C) it groups as English does, the words being English.
QString number(qint64 count);

// The count, a space and its form: counted(1, u"task", u"tasks") is "1 task",
// counted(3, u"needs you", u"need you") is "3 need you".
QString counted(qint64 count, QStringView one, QStringView other);

}  // namespace qiro::plural
