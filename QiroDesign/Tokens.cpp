#include "QiroDesign/Tokens.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace qiro {

namespace {

struct BaseEntry {
    QRgb dark;
    QRgb light;
};

// Dark and light value of each base colour, in the order of Tokens::Base.
// The light hairline doubles as the strong hairline: light surfaces need no
// second weight of rule.
constexpr std::array<BaseEntry, 12> kBasePalette{{
    {0xFF0E0F11, 0xFFFFFFFF},  // DeepBackground: deepest level (pages, sheets, floating bars)
    {0xFF141518, 0xFFF5F6F8},  // Background: sidebar, pane, calendar
    {0xFF1C1E22, 0xFFF1F4F8},  // Surface: raised controls and headers
    {0xFF2A2C31, 0xFFDDE1E7},  // Hairline: lines, borders, quiet fills
    {0xFF3A3D44, 0xFFDDE1E7},  // StrongHairline
    {0xFF25282E, 0xFFF1F4F8},  // RaisedFill: message bubbles
    {0xFFECEDEF, 0xFF20242B},  // Ink: primary text
    {0xFFC5C8CD, 0xFF20242B},  // StrongInk: emphasised text
    {0xFF9A9EA6, 0xFF626B7A},  // SecondaryInk: the most used text colour
    {0xFF5A5E66, 0xFF9AA1AD},  // FaintInk: placeholders
    {0xFF80ABEB, 0xFF3466A6},  // Accent
    {0xFF1E2530, 0xFFECF2FB},  // SelectionTint: targeted areas of the board and day grid
}};

static_assert(kBasePalette.size() == static_cast<size_t>(Tokens::Base::SelectionTint) + 1,
              "every Tokens::Base entry needs a row in the palette");

// Until the app has its own appearance setting, follow the platform's palette:
// a dark window colour means the desktop runs a dark scheme.
bool platformLooksDark() {
    if (!qGuiApp)
        return false;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5;
}

}  // namespace

QColor Tokens::base(Base entry, bool dark) {
    const BaseEntry& row = kBasePalette[static_cast<size_t>(entry)];
    return QColor::fromRgb(dark ? row.dark : row.light);
}

Tokens::Tokens(QObject* parent) : QObject(parent), m_dark(platformLooksDark()) {}

void Tokens::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT appearanceChanged();
}

QColor Tokens::withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace qiro
