#pragma once
// What stands between the owner and the page on screen: a surface over it (a
// task pane, the brief, the command bar's palette, a check), or a control
// that takes the keys (the filters, the capture panel, a pressed row, the
// account menu). The start page takes focus and keys only while neither
// holds. The root plays it over the features that own those surfaces.
// Main thread only.

namespace qiro {

class PageCover {
public:
    virtual ~PageCover() = default;

    virtual bool surfaceOver() const = 0;
    virtual bool keysElsewhere() const = 0;
};

}  // namespace qiro
