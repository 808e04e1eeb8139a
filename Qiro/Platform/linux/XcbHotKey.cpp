// The global hot key on X11: a passive grab of the key on the root window,
// through a connection of our own to $DISPLAY (so it works whatever platform
// plugin draws the windows). A grab that another client already holds fails
// with BadAccess; then Ctrl+Alt+Space is tried. Lock keys count as modifiers
// in X, so every combination of Caps Lock and Num Lock is grabbed as well.
// Wayland gives no program a global key; there the desktop's own shortcut
// settings run "qiro --toggle-palette" instead.

#include "Qiro/Platform/GlobalHotKey.h"

#include "QiroCore/Foundation/Logging.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace qiro {

namespace {

constexpr xcb_keysym_t kSpace = 0x0020;
constexpr xcb_keysym_t kNumLock = 0xff7f;

struct Choice {
    const char* name;
    uint16_t modifiers;
};
constexpr Choice kChoices[] = {
    {"Alt+Space", XCB_MOD_MASK_1},
    {"Ctrl+Alt+Space", XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1},
};

bool waylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
}

class XcbHotKey final : public GlobalHotKey {
public:
    ~XcbHotKey() override {
        if (m_connection) {
            ungrab();
            xcb_disconnect(m_connection);
        }
    }

    QString registerKey() override {
        if (waylandSession()) {
            qCInfo(lcGeneral) << "Wayland lets no program take a global key; bind \"qiro --toggle-palette\""
                                 " in the desktop's keyboard shortcut settings";
            return {};
        }
        if (!connectToDisplay())
            return {};
        for (const Choice& choice : kChoices) {
            if (grab(choice.modifiers)) {
                m_modifiers = choice.modifiers;
                if (&choice != &kChoices[0])
                    qCInfo(lcGeneral) << "Alt+Space belongs to another program; the global key is" << choice.name;
                listen();
                return QString::fromLatin1(choice.name);
            }
        }
        qCWarning(lcGeneral) << "The global key is taken by other programs (Alt+Space and Ctrl+Alt+Space)";
        return {};
    }

private:
    bool connectToDisplay() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcGeneral) << "No connection to the X display for the global key";
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;

        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
        if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, kSpace)) {
            for (xcb_keycode_t* c = codes; *c != XCB_NO_SYMBOL; ++c)
                m_keycodes.push_back(*c);
            std::free(codes);
        }
        m_numLock = modifierOf(symbols, kNumLock);
        xcb_key_symbols_free(symbols);
        return !m_keycodes.empty();
    }

    // The modifier bit a key is mapped to, or 0.
    uint16_t modifierOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        if (!codes)
            return 0;
        uint16_t mask = 0;
        xcb_get_modifier_mapping_reply_t* mapping =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (mapping) {
            const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping);
            const int perModifier = mapping->keycodes_per_modifier;
            for (int mod = 0; mod < 8; ++mod) {
                for (int k = 0; k < perModifier; ++k) {
                    for (xcb_keycode_t* c = codes; *c != XCB_NO_SYMBOL; ++c) {
                        if (keys[mod * perModifier + k] == *c)
                            mask |= uint16_t(1u << mod);
                    }
                }
            }
            std::free(mapping);
        }
        std::free(codes);
        return mask;
    }

    std::vector<uint16_t> lockVariants() const {
        std::vector<uint16_t> variants{0, XCB_MOD_MASK_LOCK};
        if (m_numLock)
            variants.insert(variants.end(), {m_numLock, uint16_t(m_numLock | XCB_MOD_MASK_LOCK)});
        return variants;
    }

    // All or nothing: grabs every lock variant of every keycode, or none.
    bool grab(uint16_t modifiers) {
        struct Grab {
            xcb_keycode_t key;
            uint16_t modifiers;
            xcb_void_cookie_t cookie;
        };
        std::vector<Grab> grabs;
        for (xcb_keycode_t key : m_keycodes) {
            for (uint16_t lock : lockVariants()) {
                const uint16_t mods = modifiers | lock;
                grabs.push_back({key, mods,
                                 xcb_grab_key_checked(m_connection, 1, m_root, mods, key, XCB_GRAB_MODE_ASYNC,
                                                      XCB_GRAB_MODE_ASYNC)});
            }
        }
        bool ok = true;
        std::vector<Grab> held;
        for (const Grab& g : grabs) {
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, g.cookie)) {
                ok = false;
                std::free(error);
            } else {
                held.push_back(g);
            }
        }
        if (!ok) {
            for (const Grab& g : held)
                xcb_ungrab_key(m_connection, g.key, m_root, g.modifiers);
            xcb_flush(m_connection);
        }
        return ok;
    }

    void ungrab() {
        if (!m_modifiers)
            return;
        for (xcb_keycode_t key : m_keycodes) {
            for (uint16_t lock : lockVariants())
                xcb_ungrab_key(m_connection, key, m_root, m_modifiers | lock);
        }
        xcb_flush(m_connection);
    }

    void listen() {
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
        readEvents();  // events read while checking the grabs wait in xcb's queue
    }

    void readEvents() {
        const uint16_t locks = uint16_t(XCB_MOD_MASK_LOCK | m_numLock);
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
                const bool ours = std::find(m_keycodes.begin(), m_keycodes.end(), press->detail) != m_keycodes.end();
                if (ours && (press->state & ~locks & 0xff) == m_modifiers)
                    Q_EMIT activated();
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcGeneral) << "The X display closed the global key's connection";
            m_notifier->setEnabled(false);
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    std::vector<xcb_keycode_t> m_keycodes;
    uint16_t m_numLock = 0;
    uint16_t m_modifiers = 0;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace

std::unique_ptr<GlobalHotKey> GlobalHotKey::createDefault() {
    return std::make_unique<XcbHotKey>();
}

}  // namespace qiro
