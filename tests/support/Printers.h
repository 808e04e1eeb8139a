#pragma once
// How GoogleTest prints the Qt and Qiro values tests compare most (texts,
// identifiers, geometry, moments), so a failed comparison shows text instead
// of the object's bytes. Every core, design and
// app test program has this header in its precompiled header; the journeys
// include it themselves. gtest finds a printer by argument-dependent lookup,
// so each one lives in the namespace of its type (Qt's types are global).

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <ostream>

// Quoted UTF-8 with control characters escaped, and the spaces and marks
// that print as nothing or as a plain space (a no-break or narrow space, a
// zero-width joiner) written as their code, so a difference in them shows.
inline void PrintTo(const QString& text, std::ostream* out) {
    static const char digits[] = "0123456789ABCDEF";
    *out << '"';
    for (const char32_t code : text.toUcs4()) {
        switch (code) {
        case U'"': *out << "\\\""; continue;
        case U'\\': *out << "\\\\"; continue;
        case U'\n': *out << "\\n"; continue;
        case U'\r': *out << "\\r"; continue;
        case U'\t': *out << "\\t"; continue;
        default: break;
        }
        if (code < 0x20 || code == 0x7f) {
            *out << "\\x" << digits[code >> 4] << digits[code & 0xf];
            continue;
        }
        const QChar::Category category = QChar::category(code);
        if (code > 0x7f && (category == QChar::Separator_Space || category == QChar::Other_Format
                            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)) {
            *out << "\\u{" << std::hex << std::uppercase << std::uint32_t(code) << std::dec << std::nouppercase << '}';
            continue;
        }
        *out << QString::fromUcs4(&code, 1).toStdString();
    }
    *out << '"';
}

// Upper case without braces, as the store writes identifiers.
inline void PrintTo(const QUuid& id, std::ostream* out) {
    *out << id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "QRect(" << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}

// The other geometry a test compares, the same way.
inline void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "QRectF(" << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "QPoint(" << point.x() << ',' << point.y() << ')';
}
inline void PrintTo(const QPointF& point, std::ostream* out) {
    *out << "QPointF(" << point.x() << ',' << point.y() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << "QSize(" << size.width() << 'x' << size.height() << ')';
}

// Days, times and moments in ISO 8601, a moment with its milliseconds and offset.
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}
inline void PrintTo(const QTime& time, std::ostream* out) {
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid time)"));
}
inline void PrintTo(const QDateTime& moment, std::ostream* out) {
    if (!moment.isValid()) {
        *out << "(invalid moment)";
        return;
    }
    *out << moment.toString(Qt::ISODateWithMs).toStdString();
    if (moment.timeSpec() == Qt::LocalTime)
        *out << " local";
}

#if __has_include("QiroCore/Foundation/Instant.h")
#include "QiroCore/Foundation/Instant.h"

#include <iomanip>

namespace qiro {

// The moment in UTC and the stored number, whose last digits a comparison may hinge on.
inline void PrintTo(const Instant& instant, std::ostream* out) {
    const std::ios_base::fmtflags flags = out->flags();
    const std::streamsize precision = out->precision();
    *out << instant.isoString().toStdString() << " (" << std::fixed << std::setprecision(3)
         << instant.secondsSince2001 << " s since 2001)";
    out->flags(flags);
    out->precision(precision);
}

// The store's records as their JSON form (one line each), and a whole
// document one field a line, one record a line, so two that differ can be
// told apart by eye (tests/support/SnapshotCompare.h names the first
// difference). Defined in Printers.cpp, in the test fakes every core and app
// test program links.
class TaskItem;
struct Project;
struct ProjectSection;
struct Comment;
struct Reminder;
struct CompletionRecord;
struct Snapshot;
void PrintTo(const TaskItem& task, std::ostream* out);
void PrintTo(const Project& project, std::ostream* out);
void PrintTo(const ProjectSection& section, std::ostream* out);
void PrintTo(const Comment& comment, std::ostream* out);
void PrintTo(const Reminder& reminder, std::ostream* out);
void PrintTo(const CompletionRecord& record, std::ostream* out);
void PrintTo(const Snapshot& snapshot, std::ostream* out);

// The page the window shows, by its kind and payload. Defined with the app
// tests' support (only they know the type).
class Destination;
void PrintTo(const Destination& destination, std::ostream* out);

}  // namespace qiro
#endif

#if __has_include("QiroCore/Model/Priority.h")
#include "QiroCore/Model/Priority.h"

namespace qiro {

// "p1" to "p4", as a task's priority is written; anything else by its number.
inline void PrintTo(Priority priority, std::ostream* out) {
    const int value = int(priority);
    if (value >= 1 && value <= 4)
        *out << 'p' << value;
    else
        *out << "Priority(" << value << ')';
}

}  // namespace qiro
#endif

#if __has_include("QiroCore/Model/SharedOptional.h")
#include "QiroCore/Model/SharedOptional.h"

#include <gtest/gtest-printers.h>

namespace qiro {

// As gtest prints a std::optional: "(value)", or "(nullopt)" when absent.
template <typename T>
void PrintTo(const SharedOptional<T>& value, std::ostream* out) {
    if (!value)
        *out << "(nullopt)";
    else
        *out << '(' << ::testing::PrintToString(*value) << ')';
}

}  // namespace qiro
#endif
