#pragma once
// A model that keeps its own drafts and holds, over fake run routes.

#include "app/Handoffs/model/FakeRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "app/support/ModelRig.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <gtest/gtest.h>

namespace qiro::test {

inline ModelRig::Options handoffRigOptions(std::shared_ptr<FakeRuns> runs) {
    ModelRig::Options options;
    options.runs = std::move(runs);
    return options;
}

class HandoffFixture : public ::testing::Test {
protected:
    std::shared_ptr<FakeRuns> runs = std::make_shared<FakeRuns>();
    ModelRig rig{handoffRigOptions(runs)};
    AppModel& model = *rig.model;

    HandoffDraft draft(const QUuid& id) const {
        const std::optional<HandoffDraft> d = model.handoffs()->handoffDraft(id);
        EXPECT_TRUE(d);
        return d.value_or(HandoffDraft({}, {}, 0));
    }
    QStringList comments(const QUuid& id) const {
        QStringList bodies;
        for (const Comment& c : rig.store->comments(id))
            bodies << c.body;
        return bodies;
    }
    void finishWith(const QUuid& id, const AgentHandoff::Outcome& outcome) {
        model.handoffs()->modifyHandoffDraft(id, [&](HandoffDraft& d) { ASSERT_TRUE(d.flow.finish(outcome)); });
    }
};

}  // namespace qiro::test
