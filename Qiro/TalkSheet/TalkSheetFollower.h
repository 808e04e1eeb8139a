#pragma once
// Whether the Talk sheet's list follows the newest message. The list is at
// the bottom when its visible end is within 24 points of the content's end;
// there it is pinned again. Scrolling up by more than half a point away from
// the bottom, with nothing resized, unpins it. While pinned, a resize that
// leaves the list short of its end scrolls it back down; new messages scroll
// it down while pinned, and the owner's own words always do (pinning it).
//
// Main thread only.

#include <QObject>

#include <algorithm>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class TalkSheetFollower : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool pinned READ pinned NOTIFY pinnedChanged)

public:
    static constexpr qreal kBottomSlack = 24;
    static constexpr qreal kScrollUpSlack = 0.5;

    explicit TalkSheetFollower(QObject* parent = nullptr);

    bool pinned() const { return m_pinned; }

    static bool atBottom(qreal visibleBottom, qreal contentHeight) {
        return visibleBottom >= contentHeight - kBottomSlack;
    }
    // The bottom spacer: the inset laid over the sheet's foot, never 0.
    static qreal bottomSpacerFor(qreal bottomInset) { return std::max<qreal>(bottomInset, 1); }
    Q_INVOKABLE qreal bottomSpacer(qreal bottomInset) const { return bottomSpacerFor(bottomInset); }

    // A change of the scroll geometry; true when the list should scroll to
    // its bottom now.
    Q_INVOKABLE bool geometryChanged(qreal oldOffset, qreal newOffset, qreal visibleBottom, qreal contentHeight,
                                     bool resized);
    // The transcript grew or shrank; `ownerWords`: one of the new messages
    // is the owner's. True when the list should scroll to its bottom.
    Q_INVOKABLE bool messagesChanged(int oldCount, int newCount, bool ownerWords);

Q_SIGNALS:
    void pinnedChanged();

private:
    void setPinned(bool pinned);

    bool m_pinned = true;
};

}  // namespace qiro
