#include "QiroDesign/ToastStyle.h"

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QQmlEngine>

namespace qiro {

ToastStyle::ToastStyle(Tokens* tokens, QObject* parent) : QObject(parent), m_tokens(tokens) {
    if (tokens)
        connect(tokens, &Tokens::appearanceChanged, this, &ToastStyle::appearanceChanged);
}

ToastStyle* ToastStyle::create(QQmlEngine* qmlEngine, QJSEngine*) {
    Tokens* t = qmlEngine ? tokens(*qmlEngine) : nullptr;
    return new ToastStyle(t);
}

bool ToastStyle::dark() const {
    return m_tokens && m_tokens->dark();
}

QColor ToastStyle::fill() const {
    return Tokens::base(Tokens::Base::Surface, dark());
}

QColor ToastStyle::border() const {
    return Tokens::base(Tokens::Base::Hairline, dark());
}

QColor ToastStyle::text() const {
    return Tokens::base(Tokens::Base::Ink, dark());
}

QColor ToastStyle::action() const {
    return Tokens::base(Tokens::Base::Accent, dark());
}

}  // namespace qiro
