#pragma once
// What a capture does to the page around it: a presentation uncovers the page
// (the check, the filters panel), an added task stays listed on a page whose
// filters would hide it, the selection goes after an add unless a task is
// open, and whether the page lists a task (its row takes the landing mark).
// The root plays it over the page, its projection, the selection and the side
// pane; the capture palette sits beside the side pane and must not include it.
// This base class is no page: it changes nothing and lists no task.
// Main thread only.

namespace qiro {

class TaskItem;

class CapturePage {
public:
    virtual ~CapturePage() = default;

    virtual void uncoverPage() {}
    virtual void retainAddedTask(const TaskItem&) {}
    // No row stays in edit either.
    virtual void deselectAfterAdd() {}
    virtual bool pageShows(const TaskItem&) const { return false; }
};

}  // namespace qiro
