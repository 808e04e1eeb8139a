#pragma once
// What the page's rows, cards and bands are worked out from: the store, the
// page, its projection and the rows' inputs. The rules that build a list page,
// a board's order or a collection's groups take this instead of the
// application model. Plain references; whoever makes it keeps them alive.

namespace qiro {

class Page;
class PageProjector;
class RowInputs;
class Store;

struct PageSources {
    Store& store;
    Page& page;
    PageProjector& projector;
    RowInputs& rows;
};

}  // namespace qiro
