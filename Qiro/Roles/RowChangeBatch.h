#pragma once
// Many changes a row reads, told to the rows as one: between the begin and
// the end (nested ones count as one) the rows hear nothing, and at the end
// they hear once, if anything changed. A bulk completion holds thousands of
// tasks and clears the selection; its rows are worked out and drawn once, not
// once for each. The row inputs play it; completion, made before them, is
// handed it once they exist. Main thread only.

namespace qiro {

class RowChangeBatch {
public:
    virtual ~RowChangeBatch() = default;

    virtual void beginRowChanges() = 0;
    virtual void endRowChanges() = 0;
};

// Holds the batch (when there is one) from its making to its end.
class RowChangesAsOne {
public:
    explicit RowChangesAsOne(RowChangeBatch* batch) : m_batch(batch) {
        if (m_batch)
            m_batch->beginRowChanges();
    }
    ~RowChangesAsOne() {
        if (m_batch)
            m_batch->endRowChanges();
    }
    RowChangesAsOne(const RowChangesAsOne&) = delete;
    RowChangesAsOne& operator=(const RowChangesAsOne&) = delete;

private:
    RowChangeBatch* m_batch;
};

}  // namespace qiro
