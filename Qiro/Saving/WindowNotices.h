#pragma once
// One-time notices at the top of the main window, under the storage notice:
// something the owner should know once (a conversation that could not be
// read and where its copy is) or may act on (changes kept from a run that
// could not save them). Each is one sentence, at most one action button and a
// close button; a notice stays until it is acted on or closed, and is never
// shown again once closed.
//
// A list model for the window's Repeater; the roles are the notice's `key`
// (its objectName is "notice.<key>"), `text` and `actionText` ("" for none).
//
// Main thread only.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace qiro {

class WindowNotices final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, TextRole, ActionTextRole };

    // No default argument: Qt 6.4 registers a default-constructible type as creatable.
    explicit WindowNotices(QObject* parent);

    // Shows a notice, or replaces the one with the same key in place.
    // `action` runs on the action button; it decides itself whether the
    // notice goes (`remove`).
    void post(const QString& key, const QString& text, const QString& actionText = {},
              std::function<void()> action = {});
    void remove(const QString& key);
    bool contains(const QString& key) const;
    QString text(const QString& key) const;
    int count() const { return int(m_notices.size()); }

    // The action button.
    Q_INVOKABLE void act(const QString& key);
    // The close button.
    Q_INVOKABLE void dismiss(const QString& key) { remove(key); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Notice {
        QString key;
        QString text;
        QString actionText;
        std::function<void()> action;
    };
    int indexOf(const QString& key) const;

    std::vector<Notice> m_notices;
};

}  // namespace qiro
