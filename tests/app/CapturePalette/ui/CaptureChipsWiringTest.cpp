// The capture card's chips as QML makes them: handed the store, the capture
// palette and the page one by one, they stay empty and follow nothing until
// all three are there, whichever comes last.

#include "app/support/ModelRig.h"
#include "app/support/ViewModelFeatures.h"

#include "Qiro/CapturePalette/CaptureChips.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test {

namespace {

struct ChipsFeature {
    const char* name;
    std::function<void(CaptureChips&, AppModel*)> hand;
};

const QList<ChipsFeature> kChipsFeatures{
    {"store", [](CaptureChips& v, AppModel* m) { v.setStore(m ? &m->store() : nullptr); }},
    {"capture", [](CaptureChips& v, AppModel* m) { v.setCapture(m ? m->capture() : nullptr); }},
    {"page", [](CaptureChips& v, AppModel* m) { v.setPage(m ? m->page() : nullptr); }},
};

TEST(CaptureChipsWiringTest, TheChipsFillOnlyOnceTheyHaveTheStoreThePaletteAndThePage) {
    ModelRig rig;
    rig.model->capture()->presentCapturePanel();
    CommandPaletteModel& palette = *rig.model->capture()->palette();
    for (int last = 0; last < kChipsFeatures.size(); ++last) {
        const char* name = kChipsFeatures[last].name;
        palette.setText(QString());
        CaptureChips chips;
        for (int i = 0; i < kChipsFeatures.size(); ++i)
            if (i != last)
                kChipsFeatures[i].hand(chips, rig.model.get());
        palette.setText(QStringLiteral("Call mom tomorrow p2"));
        EXPECT_FALSE(chips.values()->hasFields()) << "without " << name;
        EXPECT_FALSE(chips.values()->hasDate()) << "without " << name;
        EXPECT_FALSE(chips.values()->hasProject()) << "without " << name;

        kChipsFeatures[last].hand(chips, rig.model.get());
        EXPECT_TRUE(chips.values()->hasFields()) << name << " last";
        EXPECT_TRUE(chips.values()->hasDate()) << name << " last";
        EXPECT_EQ(chips.values()->priority(), 2) << name << " last";
        palette.setText(QStringLiteral("Call mom"));
        EXPECT_FALSE(chips.values()->hasFields()) << "follows the typed line once " << name << " came";

        kChipsFeatures[last].hand(chips, nullptr);
        palette.setText(QStringLiteral("Call mom p1"));
        EXPECT_FALSE(chips.values()->hasFields()) << "empty again without " << name;
    }
    rig.model->capture()->closeCapturePanel();
}

}  // namespace

}  // namespace qiro::test
