#pragma once
// What a journey does with Qiro, in a person's verbs: start it, find a
// control by what it is called, click it, type, quit with Ctrl+Q and start
// again, and read the store file. Every wait is for something to show up
// on screen (through the accessibility tree) or in a file, never a fixed
// time. A step that cannot be done throws `Failure` with what was looked
// for and the end of Qiro's log, which ends the journey there. At its end a
// journey fails for every QML script error or binding loop in the logs of
// its runs, by the unit programs' own rule.

#include "Desktop.h"
#include "QiroRun.h"
#include "StoreFile.h"
#include "support/Printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace qiro::e2e {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JourneyFixture : public ::testing::Test {
protected:
    using Match = std::function<bool(const Element&)>;

    void SetUp() override;
    void TearDown() override;

    // Starts Qiro on the journey's store (the previous run must have ended),
    // with `arguments` as a desktop would give them (a task link).
    void start(const QStringList& arguments = {});
    // The umask every later start gives Qiro (none: the test's own).
    void setUmask(std::optional<mode_t> mask) { m_umask = mask; }
    // Added to the environment of every later start.
    void setEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }
    // Later starts keep the store where a person's Qiro does (see QiroRun).
    void useDefaultStoreFolder() { m_defaultStore = true; }
    // Qiro's clock runs `seconds` ahead of the real one from now on, in a
    // run going on (it reads the shift again within a quarter second, as a
    // jump of its clock) and in later starts.
    void shiftClock(double seconds);
    // Ctrl+Q, which must end Qiro with status 0, then start() again.
    void quitAndRestart();
    void quit();

    // The first element on screen that matches, waiting for it.
    Element find(const Match& match, const QString& what, int timeoutMs = 15000);
    Element find(const QString& role, const QString& name, int timeoutMs = 15000);
    // Anything whose name starts so.
    Element findStarting(const QString& prefix, int timeoutMs = 15000);
    // As find, once the element has stopped moving (a toast or sheet sliding in).
    Element findSettled(const Match& match, const QString& what, int timeoutMs = 15000);
    // A task row by its title.
    Element row(const QString& title, int timeoutMs = 15000);
    // Waits until the task's row has left the page.
    void rowGone(const QString& title, int timeoutMs = 15000);
    bool shows(const Match& match);
    // Waits until nothing on screen matches.
    void waitGone(const Match& match, const QString& what, int timeoutMs = 15000);

    // Presses at `from` and moves the pointer to `to` in steps (a hand, not a
    // jump), then holds it there until the window has seen it; the caller lets go.
    void pressAndDragTo(QPoint from, QPoint to);
    void click(const Element& element);
    void click(const QString& role, const QString& name);
    void rightClick(const Element& element);
    void controlClick(const Element& element);
    void key(const char* keysym, std::initializer_list<const char*> modifiers = {});
    // Waits for a text field to have the keyboard, then types into it.
    void typeIntoFocusedField(const QString& text);
    // A first start opens the start page; the sidebar's Inbox leaves it.
    void leaveStartPage();
    // A page of the sidebar, by its name there.
    void openPage(const QString& sidebarName);
    // Turns the wheel over `area` one notch at a time, each given time to
    // show (a busy machine lags), downwards and, if it went past, back up,
    // until `match` shows there; then where it rests once scrolling settled.
    Element scrollTo(const Element& area, const Match& match, const QString& what);
    // A dialog with a name (a confirmation or a question).
    static bool isDialog(const Element& e);
    // The shown dialog's button of that name (a menu item of the same name
    // may still be fading).
    Element dialogButton(const QString& name);
    // The page filters panel, once it sits under the Filters button on
    // screen (a change of layout moves that button, and the panel follows it).
    Element filtersPanel();
    // Types each line into the page's inline add form and submits it,
    // waiting for each to be taken before the next; Escape closes the form.
    void addTasks(const QStringList& lines);
    // A section added at the foot of the project page shown ("Add section"
    // shows under the list when the pointer is there), once it is stored.
    void addSection(const QString& name);
    // Notes typed into the task's description in its pane, once stored; the
    // pane is closed again.
    void writeNotes(const QString& title, const QString& notes);

    // Fails the journey unless Qiro still runs.
    void expectAlive(const QString& step);
    // A picture of the screen for a person to look at (QIRO_SHOTS_DIR).
    void shoot(const QString& step);
    // Waits until the store file says `done` (Qiro saves on its own queue).
    void waitForStore(const std::function<bool(const StoreFile&)>& done, const QString& what,
                      int timeoutMs = 15000);

    StoreFile store() const { return StoreFile(m_run->storeDatabase()); }
    QiroRun& run() { return *m_run; }
    Desktop& desktop() { return *m_desktop; }
    QString scratchPath() const { return m_scratch.path(); }
    // The journey's name, for logs and pictures.
    QString journey() const;

    [[noreturn]] void fail(const QString& what);

private:
    Desktop* m_desktop = nullptr;
    QTemporaryDir m_scratch;
    std::unique_ptr<QiroRun> m_run;
    int m_starts = 0;
    std::optional<mode_t> m_umask;
    QHash<QString, QString> m_environment;
    bool m_defaultStore = false;
};

}  // namespace qiro::e2e
