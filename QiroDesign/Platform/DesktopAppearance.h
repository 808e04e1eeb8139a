#pragma once
// What the desktop says about how the app should look: its colour scheme, a
// wish for higher contrast and whether animations are off. `Tokens` follows
// it while the app's own appearance setting is "System".
//
// The base class only holds the values and says when they change; the Linux
// implementation (PortalAppearance) fills them from the desktop portal, and
// tests set them directly. Each value is "not offered" until a source offers
// it; `Tokens` then keeps its own default.
//
// Main thread only. `shared()` is the process's source: the one installed with
// `install`, else the portal on the session bus, made on first use and owned
// by the application object.

#include <QObject>

#include <memory>
#include <optional>

namespace qiro {

class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    enum class ColorScheme { NoPreference, Dark, Light };

    explicit DesktopAppearance(QObject* parent = nullptr);

    ColorScheme colorScheme() const { return m_colorScheme; }
    std::optional<bool> highContrast() const { return m_highContrast; }
    std::optional<bool> reduceMotion() const { return m_reduceMotion; }

    // Each emits `changed` only when the value changes.
    void setColorScheme(ColorScheme scheme);
    void setHighContrast(std::optional<bool> on);
    void setReduceMotion(std::optional<bool> on);

    static DesktopAppearance& shared();
    // Makes `source` the shared one (the previous one, if any, is not deleted
    // when it has another owner). The caller keeps ownership and must
    // install another (or nullptr) before destroying it.
    static void install(DesktopAppearance* source);

Q_SIGNALS:
    void changed();

private:
    ColorScheme m_colorScheme = ColorScheme::NoPreference;
    std::optional<bool> m_highContrast;
    std::optional<bool> m_reduceMotion;
};

}  // namespace qiro
