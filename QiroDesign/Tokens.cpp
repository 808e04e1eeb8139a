#include "QiroDesign/Tokens.h"

#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Project.h"
#include "QiroDesign/Platform/DesktopAppearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace qiro {

namespace {

// A member that a set does not have.
constexpr QRgb kNone = 0;

struct BaseEntry {
    const char* name;  // within its set, as views name it
    QRgb dark;         // the dark set's constant, or kNone
    QRgb light;        // the light set's constant, or kNone
};

// Every constant, in the order of Tokens::Base. 41 dark and 34 light values;
// a few names exist in one set only. Every constant is opaque.
constexpr std::array<BaseEntry, Tokens::kBaseCount> kBase{{
    {"deepBackground", 0xFF0E0F11, 0xFFFFFFFF},
    {"background", 0xFF141518, 0xFFF5F6F8},
    {"surface", 0xFF1C1E22, 0xFFF1F4F8},
    {"hairline", 0xFF2A2C31, 0xFFDDE1E7},
    {"strongHairline", 0xFF3A3D44, kNone},
    {"raisedFill", 0xFF25282E, 0xFFF1F4F8},
    {"ink", 0xFFECEDEF, 0xFF20242B},
    {"strongInk", 0xFFC5C8CD, 0xFF20242B},
    {"secondaryInk", 0xFF9A9EA6, 0xFF626B7A},
    {"faintInk", 0xFF5A5E66, 0xFF9AA1AD},
    {"accent", 0xFF80ABEB, 0xFF3466A6},
    {"selectionTint", 0xFF1E2530, 0xFFECF2FB},
    {"stoneBody", 0xFF80ABEB, kNone},
    {"stoneBelly", 0xFF4F7DC4, kNone},
    {"mutedOutline", 0xFF8C9BB5, 0xFF7E8AA0},
    {"highContrastInk", 0xFFC5D1E5, 0xFF46546A},
    {"solidGround", 0xFF161A20, 0xFFF6F9FE},
    {"black", 0xFF000000, kNone},
    {"red", kNone, 0xFFB43B36},
    {"amber", kNone, 0xFF8B5B13},
    {"Priority.p1", 0xFFFF8276, 0xFFC3332A},
    {"Priority.p2", 0xFFF2AE49, 0xFFB45B00},
    {"Priority.p3", 0xFFB49AEF, 0xFF7753B8},
    {"Priority.p4", 0xFF676A6D, 0xFF878D95},
    {"Project.sage", 0xFF8FBF8F, kNone},
    {"Project.sand", 0xFFC9A87F, kNone},
    {"Project.blue", 0xFF80ABEB, kNone},
    {"Project.lilac", 0xFFB79BC9, kNone},
    {"Project.rose", 0xFFD98C95, kNone},
    {"Project.slate", 0xFF8A94A3, kNone},
    {"Roadmap.p1", 0xFF442223, 0xFFEFD0D0},
    {"Roadmap.p2", 0xFF45341B, 0xFFFBE5C4},
    {"Roadmap.p3", 0xFF333141, 0xFFE5E1F4},
    {"Roadmap.p4", kNone, 0xFFE3E5EA},  // the dark side borrows hairline
    {"Card.yoursFill", 0xFF17191C, 0xFFFFFFFF},
    {"Card.yoursBorder", 0xFF26282D, 0xFFE1E4E9},
    {"Card.workingFill", 0xFF141A24, 0xFFF3F7FD},
    {"Card.workingBorder", 0xFF2A3B57, 0xFFCADAF0},
    {"Card.needsYouFill", 0xFF18202C, 0xFFEEF4FC},
    {"Card.waitingBorder", 0xFF3A3D44, 0xFFBFC6D0},
    {"Card.success", 0xFF8FBF8F, 0xFF4E8A4E},
    {"Card.overdue", 0xFFF0605A, 0xFFC24F61},
    {"Card.priority1", 0xFFFF8276, 0xFFC24F61},
    {"Card.priority2", 0xFFC17D27, 0xFF8D5F27},
}};

constexpr int countSet(bool dark) {
    int n = 0;
    for (const BaseEntry& e : kBase)
        n += (dark ? e.dark : e.light) != kNone;
    return n;
}
static_assert(countSet(true) == 41 && countSet(false) == 34, "the palette has 41 dark and 34 light constants");

using B = Tokens::Base;

// A theme colour: the dark constant and the light constant it follows, or one
// constant in both appearances (fixed) at an opacity.
struct ThemeEntry {
    B dark;
    B light;
    bool follows;
    qreal opacity;
};

constexpr ThemeEntry follows(B dark, B light) { return {dark, light, true, 1.0}; }
constexpr ThemeEntry fixed(B constant, qreal opacity = 1.0) { return {constant, constant, false, opacity}; }

// In the order of Tokens::Theme.
constexpr std::array<ThemeEntry, Tokens::kThemeCount> kTheme{{
    follows(B::DeepBackground, B::DeepBackground),  // deepBackground
    follows(B::Background, B::Background),          // background
    follows(B::Surface, B::DeepBackground),         // surfaceAlt
    follows(B::Surface, B::Surface),                // surface
    fixed(B::StrongHairline),                       // fixedGraphite
    follows(B::StrongHairline, B::Hairline),        // strongHairline
    follows(B::Hairline, B::Hairline),              // hairline
    follows(B::RaisedFill, B::RaisedFill),          // raisedFill
    follows(B::Ink, B::Ink),                        // ink
    follows(B::SecondaryInk, B::SecondaryInk),      // secondaryInk
    follows(B::StrongInk, B::StrongInk),            // strongInk
    follows(B::FaintInk, B::FaintInk),              // faintInk
    follows(B::Accent, B::Accent),                  // accent
    fixed(B::Accent),                               // platformAccent
    fixed(B::StoneBody),                            // stoneBody
    fixed(B::StoneBelly),                           // stoneBelly
    fixed(B::DeepBackground),                       // fixedDeepBackground
    follows(B::StrongHairline, B::MutedOutline),    // startOutline
    follows(B::SelectionTint, B::SelectionTint),    // selectionTint
    follows(B::MutedOutline, B::MutedOutline),      // mutedOutline
    follows(B::HighContrastInk, B::HighContrastInk),  // highContrastInk
    follows(B::SolidGround, B::SolidGround),        // solidGround
    fixed(B::Accent, 0.07),                         // accentWash
    fixed(B::Black, 0.35),                          // scrim
    follows(B::CardYoursFill, B::CardYoursFill),
    follows(B::CardYoursBorder, B::CardYoursBorder),
    follows(B::CardWorkingFill, B::CardWorkingFill),
    follows(B::CardWorkingBorder, B::CardWorkingBorder),
    follows(B::CardNeedsYouFill, B::CardNeedsYouFill),
    follows(B::CardWaitingBorder, B::CardWaitingBorder),
    follows(B::CardSuccess, B::CardSuccess),
    follows(B::CardOverdue, B::CardOverdue),
}};

// Every theme colour reads constants its sets really have.
constexpr bool themeReadsRealConstants() {
    for (const ThemeEntry& t : kTheme) {
        if (kBase[size_t(t.dark)].dark == kNone)
            return false;
        if (t.follows && kBase[size_t(t.light)].light == kNone)
            return false;
    }
    return true;
}
static_assert(themeReadsRealConstants(), "a theme colour names a constant its set lacks");

QColor followed(B dark, B light, bool isDark) {
    return Tokens::base(isDark ? dark : light, isDark);
}

Priority priorityOrLowest(int raw) {
    return priorityFromRaw(raw).value_or(Priority::p4);
}

// Without a desktop answer, a dark window colour means the desktop runs a dark scheme.
bool paletteLooksDark() {
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace

QColor Tokens::base(Base entry, bool dark) {
    const BaseEntry& row = kBase[size_t(entry)];
    const QRgb value = dark ? row.dark : row.light;
    return value == kNone ? QColor() : QColor::fromRgb(value);
}

bool Tokens::hasBase(Base entry, bool dark) {
    const BaseEntry& row = kBase[size_t(entry)];
    return (dark ? row.dark : row.light) != kNone;
}

QString Tokens::baseName(Base entry) {
    return QString::fromLatin1(kBase[size_t(entry)].name);
}

std::optional<Tokens::Base> Tokens::baseNamed(const QString& name) {
    for (int i = 0; i < kBaseCount; ++i) {
        if (name == QLatin1String(kBase[size_t(i)].name))
            return Base(i);
    }
    return std::nullopt;
}

QColor Tokens::theme(Theme role, bool dark) {
    const ThemeEntry& row = kTheme[size_t(role)];
    if (!row.follows) {
        QColor c = base(row.dark, true);
        if (row.opacity < 1.0)
            c.setAlphaF(float(row.opacity));
        return c;
    }
    return followed(row.dark, row.light, dark);
}

bool Tokens::themeFollowsAppearance(Theme role) {
    return kTheme[size_t(role)].follows;
}

QColor Tokens::forPriority(Priority priority, bool dark) {
    const B entry = B(int(B::PriorityP1) + rawValue(priority) - 1);
    return base(entry, dark);
}

QColor Tokens::forCardPriority(Priority priority, bool dark) {
    switch (priority) {
    case Priority::p1:
        return base(B::CardPriority1, dark);
    case Priority::p2:
        return base(B::CardPriority2, dark);
    case Priority::p3:
        return forPriority(Priority::p3, dark);
    case Priority::p4:
        break;
    }
    return theme(Theme::MutedOutline, dark);
}

QColor Tokens::roadmapTint(Priority priority, bool dark) {
    if (priority == Priority::p4)
        return followed(B::Hairline, B::RoadmapP4, dark);
    const B entry = B(int(B::RoadmapP1) + rawValue(priority) - 1);
    return base(entry, dark);
}

QColor Tokens::forProject(ProjectColor color) {
    const B entry = B(int(B::ProjectSage) + int(color));
    return base(entry, true);
}

Tokens::Tokens(QObject* parent) : QObject(parent) {
    connect(&DesktopAppearance::shared(), &DesktopAppearance::changed, this, &Tokens::followDesktop);
    followDesktop();
}

void Tokens::followDesktop() {
    const DesktopAppearance& desktop = DesktopAppearance::shared();
    const bool motion = desktop.reduceMotion().value_or(false);
    const bool contrast = desktop.highContrast().value_or(false);
    const bool oldMotion = reduceMotion();
    const bool oldContrast = increasedContrast();
    m_desktopReduceMotion = motion;
    m_desktopContrast = contrast;
    if (reduceMotion() != oldMotion)
        Q_EMIT reduceMotionChanged();
    if (increasedContrast() != oldContrast)
        Q_EMIT increasedContrastChanged();
    resolveAppearance();
}

void Tokens::resolveAppearance() {
    bool dark = m_appearance == Appearance::Dark;
    if (m_appearance == Appearance::System) {
        switch (DesktopAppearance::shared().colorScheme()) {
        case DesktopAppearance::ColorScheme::Dark:
            dark = true;
            break;
        case DesktopAppearance::ColorScheme::Light:
            dark = false;
            break;
        case DesktopAppearance::ColorScheme::NoPreference:
            dark = paletteLooksDark();
            break;
        }
    }
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT appearanceChanged();
}

void Tokens::setAppearance(Appearance appearance) {
    if (m_appearance == appearance)
        return;
    m_appearance = appearance;
    Q_EMIT appearanceSettingChanged();
    resolveAppearance();
}

void Tokens::setDark(bool dark) {
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
}

void Tokens::setReduceMotion(bool on) {
    const bool old = reduceMotion();
    m_reduceMotion = on;
    if (old != on)
        Q_EMIT reduceMotionChanged();
}

void Tokens::resetReduceMotion() {
    const bool old = reduceMotion();
    m_reduceMotion.reset();
    if (old != reduceMotion())
        Q_EMIT reduceMotionChanged();
}

void Tokens::setIncreasedContrast(bool on) {
    const bool old = increasedContrast();
    m_increasedContrast = on;
    if (old != on)
        Q_EMIT increasedContrastChanged();
}

void Tokens::resetIncreasedContrast() {
    const bool old = increasedContrast();
    m_increasedContrast.reset();
    if (old != increasedContrast())
        Q_EMIT increasedContrastChanged();
}

void Tokens::setReduceTransparency(bool on) {
    if (m_reduceTransparency == on)
        return;
    m_reduceTransparency = on;
    Q_EMIT reduceTransparencyChanged();
}

void Tokens::setTextScale(qreal scale) {
    // A scale that is no number or not positive would hide every text.
    if (!(scale > 0) || qFuzzyCompare(m_textScale, scale))
        return;
    m_textScale = scale;
    Q_EMIT textScaleChanged();
}

QColor Tokens::constant(const QString& name, bool dark) const {
    const std::optional<Base> entry = baseNamed(name);
    return entry ? base(*entry, dark) : QColor();
}

QColor Tokens::forPriority(int priority, bool dark) const {
    return forPriority(priorityOrLowest(priority), dark);
}

QColor Tokens::forProject(const QString& color) const {
    return forProject(projectColorFromRaw(color.toStdString()).value_or(ProjectColor::slate));
}

QColor Tokens::destructive() const {
    return forPriority(Priority::p1, m_dark);
}

QColor Tokens::withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace qiro
