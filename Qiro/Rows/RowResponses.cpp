#include "Qiro/Rows/RowResponses.h"

#include <QJSEngine>

namespace qiro {

// `becameCurrent` fires for a row that turns current, or whose focus token
// changes while it is current; nothing else re-asks for focus.
void RowResponses::noteCurrent(bool wasCurrent, int oldToken) {
    Q_EMIT currentChanged();
    if (m_current && !(wasCurrent && oldToken == m_focusToken))
        Q_EMIT becameCurrent();
}

void RowResponses::setCurrent(bool current) {
    if (m_current == current)
        return;
    const bool was = m_current;
    m_current = current;
    noteCurrent(was, m_focusToken);
}

void RowResponses::setFocusToken(int token) {
    if (m_focusToken == token)
        return;
    const int old = m_focusToken;
    m_focusToken = token;
    noteCurrent(m_current, old);
}

QString RowResponses::dragName() const {
    switch (dragStyle) {
    case RowDragStyle::reorder:
        return QStringLiteral("reorder");
    case RowDragStyle::lifted:
        return QStringLiteral("lifted");
    case RowDragStyle::none:
        break;
    }
    return QStringLiteral("none");
}

void RowResponses::setDragName(const QString& name) {
    const RowDragStyle style = name == QLatin1String("reorder")  ? RowDragStyle::reorder
                               : name == QLatin1String("lifted") ? RowDragStyle::lifted
                                                                 : RowDragStyle::none;
    if (style == dragStyle)
        return;
    dragStyle = style;
    Q_EMIT factsChanged();
}

RowFacts RowResponses::facts() const {
    return {child, boardCard, dragStyle, hasEscape, rowKeysEnabled, boxKeysEnabled};
}

bool RowResponses::callDrop(const QStringList& ids) {
    if (dropHook)
        return dropHook(ids);
    if (!dropFunction.isCallable())
        return false;
    QJSEngine* engine = qjsEngine(this);
    if (!engine)
        return false;
    const QJSValue answer = dropFunction.call({engine->toScriptValue(ids)});
    return !answer.isError() && answer.toBool();
}

std::optional<QList<QUuid>> RowResponses::callPeers() {
    if (!peersFunction.isCallable())
        return std::nullopt;
    const QJSValue answer = peersFunction.call();
    if (answer.isError())
        return std::nullopt;
    QList<QUuid> ids;
    for (const QString& text : answer.toVariant().toStringList()) {
        const QUuid id = QUuid::fromString(text);
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

bool RowResponses::callStructureDrop(const QStringList& ids, int step) {
    if (structureDropHook)
        return structureDropHook(ids, step);
    if (!structureDropFunction.isCallable())
        return false;
    QJSEngine* engine = qjsEngine(this);
    if (!engine)
        return false;
    const QJSValue answer = structureDropFunction.call({engine->toScriptValue(ids), QJSValue(step)});
    return !answer.isError() && answer.toBool();
}

}  // namespace qiro
