#pragma once
// What the conversation asks of the surface that holds the command bar: the
// bar (made once, on first use), whether it shows, and the keyboard focus in
// it. The capture palette implements it; the root hands it to the conversation.
// Main thread only.

namespace qiro {

class TalkCommandBar;

class CommandBarPresenter {
public:
    virtual ~CommandBarPresenter() = default;

    // The bar; none before it was made.
    virtual TalkCommandBar* commandBar() const = 0;
    // Makes the bar once; later calls do nothing.
    virtual void makeCapturePalette() = 0;
    // Shows or hides the bar as it stands (no focus or clearing).
    virtual void setPalettePresented(bool presented) = 0;
    // Puts the keyboard focus in the bar, when there is one.
    virtual void focusCommandBar() = 0;
};

}  // namespace qiro
