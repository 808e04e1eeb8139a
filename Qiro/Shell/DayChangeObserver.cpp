#include "Qiro/Shell/DayChangeObserver.h"

#include "Qiro/Platform/TimeZoneWatcher.h"
#include "Qiro/Platform/WallClock.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

DayChangeObserver::DayChangeObserver(Store& store, WallClock& clock, TimeZoneWatcher& timeZone, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_timeZone(timeZone), m_dayTimer(clock.createTimer()) {
    m_minute.setInterval(60 * 1000);
    connect(&m_minute, &QTimer::timeout, this, [this] {
        check();
        Q_EMIT minutePassed();
    });
    connect(m_dayTimer.get(), &WallTimer::fired, this, &DayChangeObserver::check);
    connect(&m_clock, &WallClock::jumped, this, &DayChangeObserver::check);
    connect(&m_timeZone, &TimeZoneWatcher::changed, this, &DayChangeObserver::onZoneChanged);
}

DayChangeObserver::~DayChangeObserver() = default;

void DayChangeObserver::start() {
    m_day = m_store.calendar().date(m_clock.now());
    armForNextDay();
    m_minute.start();
}

void DayChangeObserver::check() {
    m_timeZone.check();  // a new zone arrives through onZoneChanged
    const CivilDate today = m_store.calendar().date(m_clock.now());
    if (today != m_day) {
        m_day = today;
        m_store.refreshDay();
        Q_EMIT dayChanged();
    }
    armForNextDay();
}

void DayChangeObserver::onZoneChanged(const QString& zone) {
    const QString before = m_store.calendar().timeZoneId();
    m_store.setTimeZone(zone);
    if (m_store.calendar().timeZoneId() == before)
        return;  // not a zone the store knows
    m_day = m_store.calendar().date(m_clock.now());
    armForNextDay();
    Q_EMIT dayChanged();
}

void DayChangeObserver::armForNextDay() {
    m_dayTimer->arm(m_store.calendar().startOfNextDay(m_clock.now()));
}

}  // namespace qiro
