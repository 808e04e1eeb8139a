// The global key on a private X server (Xvfb) the test starts: which key is
// taken when, and that pressing it (through the XTEST extension, as a real
// keyboard would) reaches the program, whatever the lock keys say.

#include "app/support/AppTestSupport.h"

#include "Qiro/Platform/GlobalHotKey.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xcbext.h>

namespace qiro {
namespace {

// An X server of the test's own, on a display number it picks itself.
class PrivateDisplay {
public:
    PrivateDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.setProgram(xvfb);
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("320x240x24")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return;
        while (!m_server.canReadLine()) {
            if (!m_server.waitForReadyRead(10000))
                return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~PrivateDisplay() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000))
                m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
    const QString& name() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// A keyboard on that display: presses keys through XTEST's FakeInput, sent
// as a raw request (the test needs no XTEST client library for one request).
class FakeKeyboard {
public:
    explicit FakeKeyboard(const QString& display) {
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        const char name[] = "XTEST";
        xcb_query_extension_reply_t* ext = xcb_query_extension_reply(
            m_connection, xcb_query_extension(m_connection, std::strlen(name), name), nullptr);
        if (ext && ext->present)
            m_xtest = ext->major_opcode;
        std::free(ext);
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~FakeKeyboard() {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    bool usable() const { return m_xtest != 0; }

    // Presses the keys in order and lets them go in reverse.
    void chord(std::initializer_list<xcb_keysym_t> keys) {
        for (xcb_keysym_t key : keys)
            send(2, key);  // KeyPress
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            send(3, *it);  // KeyRelease
        // A round trip: the server has handled every fake key when it answers.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    void send(uint8_t type, xcb_keysym_t keysym) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        if (!codes)
            return;
        uint8_t request[36] = {};
        request[0] = m_xtest;
        request[1] = 2;  // FakeInput
        request[2] = 9;  // length in 4-byte units (little-endian, as the server's byte order here)
        request[4] = type;
        request[5] = codes[0];
        std::free(codes);
        iovec parts[3] = {};
        parts[2].iov_base = request;
        parts[2].iov_len = sizeof request;
        xcb_protocol_request_t info = {1, nullptr, 0, 1};
        xcb_send_request(m_connection, XCB_REQUEST_RAW, &parts[2], &info);
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_key_symbols_t* m_symbols = nullptr;
    uint8_t m_xtest = 0;
};

constexpr xcb_keysym_t kAlt = 0xffe9;
constexpr xcb_keysym_t kControl = 0xffe3;
constexpr xcb_keysym_t kSpace = 0x0020;
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kCapsLock = 0xffe5;

class GlobalHotKeyTest : public ::testing::Test {
protected:
    // CI installs Xvfb (scripts/install-deps.sh): a display that does not
    // come up is a failure, never a reason to skip.
    void SetUp() override { ASSERT_FALSE(display.name().isEmpty()) << "Xvfb could not be started"; }

    PrivateDisplay display;
    test::ScopedEnv x{"DISPLAY", display.name().toLatin1()};
    test::ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
    test::ScopedEnv session{"XDG_SESSION_TYPE", QByteArray("x11")};
};

TEST_F(GlobalHotKeyTest, AltSpaceFirstThenCtrlAltSpaceThenNothing) {
    auto first = GlobalHotKey::createDefault();
    auto second = GlobalHotKey::createDefault();
    auto third = GlobalHotKey::createDefault();
    EXPECT_EQ(first->registerKey(), QStringLiteral("Alt+Space"));
    EXPECT_EQ(second->registerKey(), QStringLiteral("Ctrl+Alt+Space"));
    EXPECT_EQ(third->registerKey(), QString());

    // Letting go gives the key back.
    first.reset();
    auto fourth = GlobalHotKey::createDefault();
    EXPECT_EQ(fourth->registerKey(), QStringLiteral("Alt+Space"));
}

TEST_F(GlobalHotKeyTest, PressingTheKeyReachesItsHolderWhateverTheLockKeys) {
    FakeKeyboard keyboard(display.name());
    ASSERT_TRUE(keyboard.usable()) << "the X server has no XTEST";
    auto altSpace = GlobalHotKey::createDefault();
    auto ctrlAltSpace = GlobalHotKey::createDefault();
    ASSERT_EQ(altSpace->registerKey(), QStringLiteral("Alt+Space"));
    ASSERT_EQ(ctrlAltSpace->registerKey(), QStringLiteral("Ctrl+Alt+Space"));
    QSignalSpy first(altSpace.get(), &GlobalHotKey::activated);
    QSignalSpy second(ctrlAltSpace.get(), &GlobalHotKey::activated);

    keyboard.chord({kAlt, kSpace});
    EXPECT_EVENTUALLY_EQ(first.size(), 1);
    keyboard.chord({kControl, kAlt, kSpace});
    EXPECT_EVENTUALLY_EQ(second.size(), 1);
    keyboard.chord({kNumLock});
    keyboard.chord({kCapsLock});
    keyboard.chord({kAlt, kSpace});
    EXPECT_EVENTUALLY_EQ(first.size(), 2);
    keyboard.chord({kSpace});  // Space alone belongs to whoever has the focus
    keyboard.chord({kAlt, kSpace});
    EXPECT_EVENTUALLY_EQ(first.size(), 3);
    EXPECT_EQ(second.size(), 1);
}

TEST_F(GlobalHotKeyTest, AWaylandSessionTakesNoKey) {
    test::ScopedEnv onWayland("WAYLAND_DISPLAY", QByteArray("wayland-0"));
    auto key = GlobalHotKey::createDefault();
    EXPECT_EQ(key->registerKey(), QString());
}

}  // namespace
}  // namespace qiro
