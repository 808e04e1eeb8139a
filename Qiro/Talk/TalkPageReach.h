#pragma once
// What the assistant's page tools reach of the page: the page shown, the
// owner's saved filters, the view options and filters they set, and the
// views Undo reads and puts back. The conversation's reach carries one; the
// root hands the objects playing each role.
//
// Every reference lives as long as the reach that carries it. Main thread only.

namespace qiro {

class PageFilterControls;
class PageNavigator;
class PageViewControls;
class PageViewRecord;
class SavedFilterEdits;

struct TalkPageReach {
    PageNavigator& navigator;
    SavedFilterEdits& filters;
    PageViewControls& view;
    PageFilterControls& viewFilters;
    PageViewRecord& record;
};

}  // namespace qiro
