#pragma once
// The conversation's state that the palette's presentation touches: whether
// the talk sheet is open, the task selected and previewed in it, and the
// command-bar words put aside while the settings pane shows. The conversation
// itself joins this object when it is built. Change-only notifications; main
// thread only.

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class TalkState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)

public:
    using QObject::QObject;

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    const std::optional<QUuid>& selected() const { return m_selected; }
    void setSelected(const std::optional<QUuid>& taskID);
    const std::optional<QUuid>& preview() const { return m_preview; }
    void setPreview(const std::optional<QUuid>& taskID);
    const std::optional<QString>& settingsDraft() const { return m_settingsDraft; }
    void setSettingsDraft(const std::optional<QString>& draft);

Q_SIGNALS:
    void expandedChanged();
    void selectedChanged();
    void previewChanged();
    void settingsDraftChanged();

private:
    bool m_expanded = false;
    std::optional<QUuid> m_selected;
    std::optional<QUuid> m_preview;
    std::optional<QString> m_settingsDraft;
};

}  // namespace qiro
