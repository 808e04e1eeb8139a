#pragma once
// QML `ShellLayout`: places its first children as sidebar, divider, page and
// side pane (see ShellLayout.h); the pane stays laid out at the right edge
// while closed, so the shell can slide it out from there. `narrow` tells the
// shell when an open pane sends the sidebar away.

#include "Qiro/TaskDetail/ChildLayoutItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class ShellLayoutItem : public ChildLayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellLayout)
    Q_PROPERTY(bool paneOpen READ paneOpen WRITE setPaneOpen NOTIFY paneOpenChanged)
    Q_PROPERTY(bool sidebarAway READ sidebarAway WRITE setSidebarAway NOTIFY sidebarAwayChanged)
    // The window is too narrow for sidebar, page and pane side by side.
    Q_PROPERTY(bool narrow READ narrow NOTIFY narrowChanged)

public:
    explicit ShellLayoutItem(QQuickItem* parent = nullptr);
    bool paneOpen() const { return m_paneOpen; }
    void setPaneOpen(bool open);
    bool sidebarAway() const { return m_sidebarAway; }
    void setSidebarAway(bool away);
    bool narrow() const;

Q_SIGNALS:
    void paneOpenChanged();
    void sidebarAwayChanged();
    void narrowChanged();

protected:
    void layoutChildren() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool m_paneOpen = false;
    bool m_sidebarAway = false;
};

}  // namespace qiro
