#pragma once
// QML `ShellLayout`: places its first children as sidebar, divider, page and
// side pane (see ShellLayout.h); the pane stays laid out at the right edge
// while closed, so the shell can slide it out from there. `narrow` tells the
// shell when an open pane lies over the page (the shell then leaves
// `paneOpen` off, so the page keeps its width).

#include "Qiro/TaskDetail/ChildLayoutItem.h"

#include <QtQml/qqmlregistration.h>

namespace qiro {

class ShellLayoutItem : public ChildLayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellLayout)
    Q_PROPERTY(bool paneOpen READ paneOpen WRITE setPaneOpen NOTIFY paneOpenChanged)
    // The window is too narrow for sidebar, page and pane side by side.
    Q_PROPERTY(bool narrow READ narrow NOTIFY narrowChanged)

public:
    explicit ShellLayoutItem(QQuickItem* parent = nullptr);
    bool paneOpen() const { return m_paneOpen; }
    void setPaneOpen(bool open);
    bool narrow() const;

Q_SIGNALS:
    void paneOpenChanged();
    void narrowChanged();

protected:
    void layoutChildren() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool m_paneOpen = false;
};

}  // namespace qiro
