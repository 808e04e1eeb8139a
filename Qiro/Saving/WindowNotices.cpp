#include "Qiro/Saving/WindowNotices.h"

namespace qiro {

WindowNotices::WindowNotices(QObject* parent) : QAbstractListModel(parent) {}

int WindowNotices::indexOf(const QString& key) const {
    for (std::size_t i = 0; i < m_notices.size(); ++i) {
        if (m_notices[i].key == key)
            return int(i);
    }
    return -1;
}

void WindowNotices::post(const QString& key, const QString& text, const QString& actionText,
                         std::function<void()> action) {
    const int at = indexOf(key);
    if (at >= 0) {
        Notice& notice = m_notices[std::size_t(at)];
        notice.text = text;
        notice.actionText = actionText;
        notice.action = std::move(action);
        Q_EMIT dataChanged(index(at), index(at));
        return;
    }
    const int row = count();
    beginInsertRows({}, row, row);
    m_notices.push_back(Notice{key, text, actionText, std::move(action)});
    endInsertRows();
    Q_EMIT countChanged();
}

void WindowNotices::remove(const QString& key) {
    const int at = indexOf(key);
    if (at < 0)
        return;
    beginRemoveRows({}, at, at);
    m_notices.erase(m_notices.begin() + at);
    endRemoveRows();
    Q_EMIT countChanged();
}

bool WindowNotices::contains(const QString& key) const {
    return indexOf(key) >= 0;
}

QString WindowNotices::text(const QString& key) const {
    const int at = indexOf(key);
    return at < 0 ? QString() : m_notices[std::size_t(at)].text;
}

void WindowNotices::act(const QString& key) {
    const int at = indexOf(key);
    if (at < 0)
        return;
    // A copy: the action may post or remove notices.
    const std::function<void()> action = m_notices[std::size_t(at)].action;
    if (action)
        action();
}

int WindowNotices::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant WindowNotices::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Notice& notice = m_notices[std::size_t(index.row())];
    switch (role) {
    case KeyRole: return notice.key;
    case TextRole: return notice.text;
    case ActionTextRole: return notice.actionText;
    default: return {};
    }
}

QHash<int, QByteArray> WindowNotices::roleNames() const {
    return {{KeyRole, "key"}, {TextRole, "text"}, {ActionTextRole, "actionText"}};
}

}  // namespace qiro
