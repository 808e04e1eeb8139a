#pragma once
// A model with a real view-preferences file in a temporary folder, whose
// writes a recording file system counts: each save request is one write once
// the jobs have run. The restore after the first frame has run (and written
// its one save) before a test starts.

#include "app/support/ModelRig.h"
#include "Qiro/Preferences/Preferences.h"

#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

namespace qiro::test {

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ModelRig::Options options;
        viewsFile = folder.filePath(QStringLiteral("store.views.json"));
        options.viewsFile = viewsFile;
        options.viewPreferenceFiles = files;
        rig = std::make_unique<ModelRig>(options);
        rig->model->preferences()->restore();
        drain();
        baseline = files->writes(viewsFile);
    }

    AppModel& model() { return *rig->model; }

    // Lets every view-preferences job run, one after the other.
    void drain() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig->model->preferences()->idle(); }, 10000));
    }
    // Writes of the views file since the test started.
    int saves() {
        drain();
        return files->writes(viewsFile) - baseline;
    }

    QTemporaryDir folder;
    QString viewsFile;
    std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
    std::unique_ptr<ModelRig> rig;
    int baseline = 0;
};

}  // namespace qiro::test
