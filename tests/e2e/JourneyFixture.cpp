#include "JourneyFixture.h"

#include "QmlFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QThread>

#include <cstdio>

namespace qiro::e2e {

namespace {

// Polls `done` every few tens of milliseconds until it holds or time is up.
bool eventually(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

void JourneyFixture::SetUp() {
    m_desktop = Desktop::shared();
    ASSERT_NE(m_desktop, nullptr) << Desktop::problem().toStdString();
    ASSERT_TRUE(m_scratch.isValid());
    // Kept for a person to read the logs and the store when asked.
    if (qEnvironmentVariableIsSet("QIRO_E2E_KEEP")) {
        m_scratch.setAutoRemove(false);
        std::fprintf(stderr, "scratch folder: %s\n", qPrintable(m_scratch.path()));
    }
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("QIRO_BINARY")) << "QIRO_BINARY names the qiro program under test";
}

void JourneyFixture::TearDown() {
    // Whatever the journey left running goes with it; its log stays in the
    // scratch folder only while the journey runs.
    m_run.reset();
    // The logs of every run of the journey, in its scratch folder.
    for (const QString& fault : qmlFaults(m_scratch.path()))
        ADD_FAILURE() << fault.toStdString();
}

QString JourneyFixture::journey() const {
    return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

void JourneyFixture::fail(const QString& what) {
    shoot(QStringLiteral("failed"));
    QString message = what;
    if (m_run && m_run->running()) {
        // What was there instead.
        QStringList names;
        for (const Element& e : m_run->elements()) {
            if (!e.name.isEmpty())
                names << e.role + u' ' + QString::fromStdString(::testing::PrintToString(e.name.left(70)));
        }
        message += QStringLiteral("\non screen: ") + names.join(QStringLiteral(", "));
    }
    throw Failure((m_run ? m_run->failure(message) : message).toStdString());
}

void JourneyFixture::start(const QStringList& arguments) {
    if (m_run && m_run->running())
        fail(QStringLiteral("started while the last run still runs"));
    ++m_starts;
    m_run = std::make_unique<QiroRun>(*m_desktop, m_scratch.path(), journey() + QStringLiteral("-run%1").arg(m_starts));
    m_run->setUmask(m_umask);
    m_run->setEnvironment(m_environment);
    m_run->setDefaultStoreFolder(m_defaultStore);
    if (!m_run->start(arguments))
        fail(QStringLiteral("Qiro's window did not come up"));
    // What the journeys stand for: Qt's threaded render loop on OpenGL, as
    // on a person's desktop (the scene graph says so with QSG_INFO).
    if (!eventually([&] { return m_run->logText().contains(QLatin1String("threaded render loop")); }, 10000))
        fail(QStringLiteral("Qiro does not draw with the threaded render loop here (no GLX through Mesa?)"));
}

void JourneyFixture::shiftClock(double seconds) {
    const QString file = m_scratch.filePath(QStringLiteral("clock-shift"));
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(seconds, 'f', 3)) < 0 || !out.commit())
        fail(QStringLiteral("cannot write the clock's shift to ") + file);
    setEnvironment(QStringLiteral("QIRO_TEST_CLOCK_SHIFT"), file);
}

void JourneyFixture::quit() {
    if (!m_run->quitWithKeys())
        fail(QStringLiteral("Ctrl+Q did not end Qiro with status 0"));
}

void JourneyFixture::quitAndRestart() {
    quit();
    start();
}

Element JourneyFixture::find(const Match& match, const QString& what, int timeoutMs) {
    if (const std::optional<Element> found = m_run->waitFor(match, timeoutMs))
        return *found;
    fail(what + QStringLiteral(" is not on screen"));
}

Element JourneyFixture::find(const QString& role, const QString& name, int timeoutMs) {
    return find(named(role, name),
                QStringLiteral("%1 \"%2\"").arg(role.isEmpty() ? QStringLiteral("an element") : role, name), timeoutMs);
}

Element JourneyFixture::findStarting(const QString& prefix, int timeoutMs) {
    return find(nameStartsWith({}, prefix), QStringLiteral("something named \"%1…\"").arg(prefix), timeoutMs);
}

Element JourneyFixture::findSettled(const Match& match, const QString& what, int timeoutMs) {
    // At rest: in the same place for a while (a slide on a busy machine
    // may stall for a frame or two).
    QRect last = find(match, what, timeoutMs).extents;
    QElapsedTimer since;
    since.start();
    const Match still = [&](const Element& e) {
        if (!match(e))
            return false;
        if (e.extents == last)
            return since.elapsed() >= 300;
        last = e.extents;
        since.restart();
        return false;
    };
    return find(still, what + QStringLiteral(" at rest"), timeoutMs);
}

Element JourneyFixture::row(const QString& title, int timeoutMs) {
    // A row's name is its title, a full stop and its fields.
    if (const std::optional<Element> found =
            m_run->waitFor(nameStartsWith(QStringLiteral("list item"), title + u'.'), timeoutMs))
        return *found;
    fail(QStringLiteral("no row \"%1\" on screen").arg(title));
}

void JourneyFixture::rowGone(const QString& title, int timeoutMs) {
    waitGone(nameStartsWith(QStringLiteral("list item"), title + u'.'),
             QStringLiteral("the row \"%1\"").arg(title), timeoutMs);
}

bool JourneyFixture::shows(const Match& match) {
    for (const Element& e : m_run->elements()) {
        if (match(e))
            return true;
    }
    return false;
}

void JourneyFixture::waitGone(const Match& match, const QString& what, int timeoutMs) {
    if (!m_run->waitGone(match, timeoutMs))
        fail(what + QStringLiteral(" stayed on screen"));
}

void JourneyFixture::pressAndDragTo(QPoint from, QPoint to) {
    m_desktop->press(from);
    const int steps = 16;
    for (int i = 1; i <= steps; ++i) {
        m_desktop->moveTo(from + (to - from) * i / steps);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
        QThread::msleep(15);
    }
    // Over the target until the window has seen the pointer there.
    for (int i = 0; i < 10; ++i) {
        m_desktop->moveTo(to + QPoint(i % 2, 0));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
        QThread::msleep(30);
    }
}

void JourneyFixture::click(const Element& element) {
    m_desktop->click(element.middle());
}

void JourneyFixture::click(const QString& role, const QString& name) {
    click(find(role, name));
}

void JourneyFixture::rightClick(const Element& element) {
    m_desktop->click(element.middle(), 3);
}

void JourneyFixture::controlClick(const Element& element) {
    m_desktop->clickWith(element.middle(), {"Control_L"});
}

void JourneyFixture::key(const char* keysym, std::initializer_list<const char*> modifiers) {
    m_desktop->key(keysym, modifiers);
}

void JourneyFixture::typeIntoFocusedField(const QString& text) {
    find([](const Element& e) { return e.role == QLatin1String("text") && e.is(Element::focused); },
         QStringLiteral("a text field with the keyboard"));
    m_desktop->type(text);
}

void JourneyFixture::leaveStartPage() {
    find(nameStartsWith(QStringLiteral("heading"), QStringLiteral("Step 1 of")), QStringLiteral("the start page"));
    click(QStringLiteral("push button"), QStringLiteral("Inbox"));
    find(QStringLiteral("heading"), QStringLiteral("Inbox"));
}

void JourneyFixture::openPage(const QString& sidebarName) {
    click(QStringLiteral("push button"), sidebarName);
    find(QStringLiteral("heading"), sidebarName);
}

Element JourneyFixture::scrollTo(const Element& area, const Match& match, const QString& what) {
    const Match inArea = [&](const Element& e) { return match(e) && area.extents.contains(e.middle()); };
    for (const int wheel : {5, 4}) {
        for (int turn = 0; turn < 30 && !shows(inArea); ++turn) {
            desktop().click(area.middle(), wheel);
            run().waitFor(inArea, 600);
        }
    }
    Element resting = find(inArea, what);
    for (Element next = find(inArea, what); next.extents != resting.extents; next = find(inArea, what))
        resting = next;
    return resting;
}

bool JourneyFixture::isDialog(const Element& e) {
    return e.role == QLatin1String("dialog") && !e.name.isEmpty();
}

Element JourneyFixture::dialogButton(const QString& name) {
    const Element dialog = find(isDialog, QStringLiteral("a dialog"));
    return find([&](const Element& e) {
        return e.role == QLatin1String("push button") && e.name == name && dialog.extents.contains(e.extents.center());
    }, QStringLiteral("the dialog's button ") + name);
}

Element JourneyFixture::filtersPanel() {
    const Match beside = [&](const Element& e) {
        if (e.role != QLatin1String("dialog") || e.name != QLatin1String("Page filters"))
            return false;
        const Match filters = named(QStringLiteral("push button"), QStringLiteral("Filters"));
        for (const Element& button : m_run->elements()) {
            if (filters(button))
                return e.extents.left() <= button.middle().x() && button.middle().x() <= e.extents.right();
        }
        return false;
    };
    return find(beside, QStringLiteral("the filters panel under its button"));
}

void JourneyFixture::addTasks(const QStringList& lines) {
    const Match field = [](const Element& e) {
        return e.role == QLatin1String("text") && e.is(Element::focused)
               && e.description.startsWith(QLatin1String("Task name"));
    };
    // The add form at the end of the page's list.
    QList<Element> adds;
    for (const Element& e : m_run->elements()) {
        if (e.role == QLatin1String("push button") && e.name == QLatin1String("Add task"))
            adds << e;
    }
    if (adds.isEmpty())
        click(find(QStringLiteral("push button"), QStringLiteral("Add task")));
    else
        click(adds.constFirst());
    for (const QString& line : lines) {
        const Element input = find(field, QStringLiteral("the add form's field"));
        m_desktop->type(line);
        // Typed whole before it is submitted, as a person sees it.
        if (!eventually([&] { return m_run->accessibility().text(input) == line; }, 10000))
            fail(QStringLiteral("the add form did not take \"%1\"").arg(line));
        key("Return");
        // Taken: the form is empty again, ready for the next line.
        if (!eventually([&] { return m_run->running() && m_run->accessibility().text(input).isEmpty(); }, 10000))
            fail(QStringLiteral("the add form did not take \"%1\" on Return").arg(line));
    }
    key("Escape");
    waitGone(field, QStringLiteral("the add form"));
}

void JourneyFixture::addSection(const QString& name) {
    QList<Element> adds;
    for (const Element& e : m_run->elements()) {
        if (e.role == QLatin1String("push button") && e.name == QLatin1String("Add task"))
            adds << e;
    }
    if (adds.isEmpty())
        fail(QStringLiteral("no Add task on the project page"));
    const Element last = adds.constLast();
    m_desktop->moveTo(QPoint(last.middle().x(), last.extents.bottom() + 8));
    click(find(QStringLiteral("push button"), QStringLiteral("Add section")));
    typeIntoFocusedField(name + u'\n');
    waitForStore([&](const StoreFile& s) {
        return s.value(QStringLiteral("SELECT count(*) FROM section WHERE name = ?"), {name}).toInt() == 1;
    }, QStringLiteral("the section ") + name);
}

void JourneyFixture::writeNotes(const QString& title, const QString& notes) {
    click(row(title));
    find(QStringLiteral("panel"), QStringLiteral("Task: ") + title);
    click(findSettled(named(QStringLiteral("text"), QStringLiteral("Description")), QStringLiteral("the description")));
    typeIntoFocusedField(notes);
    key("Escape");
    waitForStore([&](const StoreFile& s) {
        return s.value(QStringLiteral("SELECT count(*) FROM task WHERE content = ? AND description = ?"), {title, notes})
                   .toInt() >= 1;
    }, QStringLiteral("the notes of ") + title);
    key("Escape");
    waitGone(nameStartsWith(QStringLiteral("panel"), QStringLiteral("Task: ")), QStringLiteral("the pane"));
}

void JourneyFixture::expectAlive(const QString& step) {
    if (!m_run->running())
        fail(QStringLiteral("Qiro ended at: ") + step);
}

void JourneyFixture::shoot(const QString& step) {
    m_desktop->shoot(journey() + u'-' + step);
}

void JourneyFixture::waitForStore(const std::function<bool(const StoreFile&)>& done, const QString& what,
                                  int timeoutMs) {
    const StoreFile file = store();
    // Not readable yet (the first save may still be on its way) is waited
    // out; still not readable at the end fails with why.
    QString unreadable;
    const bool shown = eventually([&] {
        try {
            unreadable.clear();
            return done(file);
        } catch (const StoreFile::Unreadable& error) {
            unreadable = QString::fromStdString(error.what());
            return false;
        }
    }, timeoutMs);
    if (!shown)
        fail(QStringLiteral("the store file never showed: ") + what
             + (unreadable.isEmpty() ? QString() : QStringLiteral(" (") + unreadable + u')'));
}

}  // namespace qiro::e2e
