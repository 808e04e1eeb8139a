#pragma once
// The date control's link to KivDateActions and the calendar: it holds the
// edited date (`selection`) and the control's inputs, runs each user action
// through a fresh KivDateActions, and answers the questions the grid asks
// (its days, weekday symbols, titles, today). QML dates are instants; every
// day boundary is taken in `timeZone` (empty: the system's).
//
// Main thread only.

#include "QiroDesign/Controls/KivDateActions.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class KivDateEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QDateTime selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // null or a date: the earliest allowed day.
    Q_PROPERTY(QVariant minimum READ minimum WRITE setMinimum NOTIFY inputsChanged)
    Q_PROPERTY(bool includesTime READ includesTime WRITE setIncludesTime NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY inputsChanged)
    // 1 = Sunday ... 7 = Saturday; 0 takes the locale's.
    Q_PROPERTY(int firstWeekday READ firstWeekday WRITE setFirstWeekday NOTIFY inputsChanged)
    // ICU locale id; empty: the collation locale.
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY inputsChanged)
    // The seven very short weekday symbols, from the first weekday.
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY inputsChanged)

public:
    explicit KivDateEditor(QObject* parent = nullptr);

    QDateTime selection() const { return m_selection; }
    // Also callable: a call, unlike an assignment in QML, keeps a binding on
    // `selection` (a date button takes its pop-over's choice so).
    Q_INVOKABLE void setSelection(const QDateTime& selection);
    QVariant minimum() const { return m_minimum; }
    void setMinimum(const QVariant& minimum);
    bool includesTime() const { return m_includesTime; }
    void setIncludesTime(bool on);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    QString timeZone() const { return m_timeZone; }
    void setTimeZone(const QString& zone);
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday);
    QString locale() const { return m_locale; }
    void setLocale(const QString& locale);

    // The actions; each returns whether it changed the selection.
    Q_INVOKABLE bool allows(const QDateTime& date) const;
    // The same against a given minimum (null: none), for bindings that must
    // follow the minimum.
    Q_INVOKABLE bool allowsFrom(const QDateTime& date, const QVariant& minimum) const;
    Q_INVOKABLE bool choose(const QDateTime& day);
    Q_INVOKABLE bool applyPhrase(const QString& text);
    Q_INVOKABLE bool applyTime(const QString& text);
    // The start of the newly focused day, or null; `direction` a KivKeys direction.
    Q_INVOKABLE QVariant move(const QDateTime& from, int direction);

    // Questions of the grid.
    // A list of dates, for a Repeater model.
    Q_INVOKABLE QVariantList monthGridDays(const QDateTime& month) const;
    QStringList weekdaySymbols() const;
    Q_INVOKABLE QString monthTitle(const QDateTime& month) const;  // "March 2026"
    Q_INVOKABLE QString dayLabel(const QDateTime& day) const;      // "Monday, March 9, 2026"
    Q_INVOKABLE QString dateText(const QDateTime& date) const;     // "Mar 9, 2026"
    Q_INVOKABLE QString timeText(const QDateTime& date) const;     // "9:30 AM"
    Q_INVOKABLE int dayOfMonth(const QDateTime& date) const;
    Q_INVOKABLE bool sameDay(const QDateTime& a, const QDateTime& b) const;
    Q_INVOKABLE bool sameMonth(const QDateTime& a, const QDateTime& b) const;
    // year x 12 + month - 1: equal for two dates of one month.
    Q_INVOKABLE int monthKey(const QDateTime& date) const;
    // `date` plus whole days or months by the calendar (the date itself when it cannot be formed).
    Q_INVOKABLE QDateTime addingDays(const QDateTime& date, int days) const;
    Q_INVOKABLE QDateTime addingMonths(const QDateTime& date, int months) const;

    CivilCalendar calendar() const;

Q_SIGNALS:
    void selectionChanged();
    void inputsChanged();

private:
    KivDateActions actions(Instant* selection) const;
    bool commit(Instant next);

    QDateTime m_selection;
    QVariant m_minimum;
    bool m_includesTime = false;
    QDateTime m_now;
    QString m_timeZone;
    int m_firstWeekday = 0;
    QString m_locale;
};

}  // namespace qiro
