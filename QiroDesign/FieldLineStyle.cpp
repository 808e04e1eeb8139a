#include "QiroDesign/FieldLineStyle.h"

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlEngine>

#include <algorithm>

namespace qiro {

namespace {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

QColor FieldLineStyle::color(Role role, bool dark) {
    // Accent, secondary ink, hairline and strong ink of the palette, in the
    // strengths the field words need.
    const QColor accent = Tokens::base(Tokens::Base::Accent, dark);
    switch (role) {
    case Role::activePill:
        return withAlpha(accent, dark ? 0.38 : 0.22);
    case Role::datePill:
        return withAlpha(accent, dark ? 0.14 : 0.10);
    case Role::fieldPill:
        return dark ? withAlpha(Tokens::base(Tokens::Base::SecondaryInk, true), 0.14)
                    : withAlpha(Tokens::base(Tokens::Base::Hairline, false), 0.5);
    case Role::fieldText:
        return Tokens::base(Tokens::Base::StrongInk, dark);
    case Role::lineOutline:
        return withAlpha(accent, dark ? 0.45 : 0.5);
    case Role::lineFill:
    case Role::panelFill:
        return dark ? QColor(0x1C, 0x1E, 0x22) : QColor(0xFF, 0xFF, 0xFF);
    case Role::panelShadow:
        return dark ? withAlpha(QColor(0, 0, 0), 0.5) : withAlpha(Tokens::base(Tokens::Base::StrongInk, false), 0.14);
    case Role::rowHighlight:
        return dark ? withAlpha(accent, 0.16) : QColor(0xEC, 0xF2, 0xFB);
    }
    return {};
}

QColor FieldLineStyle::priorityPill(Priority priority, bool dark) {
    if (priority == Priority::p4)
        return color(Role::fieldPill, dark);
    return withAlpha(Tokens::forPriority(priority, dark), dark ? 0.14 : 0.08);
}

FieldLineStyle::FieldLineStyle(Tokens* tokens, QObject* parent) : QObject(parent), m_tokens(tokens) {
    if (tokens)
        connect(tokens, &Tokens::appearanceChanged, this, &FieldLineStyle::appearanceChanged);
}

FieldLineStyle* FieldLineStyle::create(QQmlEngine* qmlEngine, QJSEngine*) {
    return new FieldLineStyle(qmlEngine ? tokens(*qmlEngine) : nullptr);
}

bool FieldLineStyle::dark() const {
    return m_tokens && m_tokens->dark();
}

}  // namespace qiro
