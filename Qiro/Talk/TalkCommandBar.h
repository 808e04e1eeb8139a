#pragma once
// What the conversation needs of the command bar: its words. The capture
// palette's model is the bar; whether it shows is the capture palette's
// `palettePresented`.
//
// Main thread only.

#include <QString>

namespace qiro {

class TalkCommandBar {
public:
    virtual ~TalkCommandBar() = default;
    virtual const QString& text() const = 0;
    // Stores the text (notifying when it changes).
    virtual void setText(const QString& text) = 0;
};

}  // namespace qiro
