// Reading the launch switches.

#include "Qiro/Shell/LaunchOptions.h"
#include "QiroCore/Foundation/Error.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::HasSubstr;

TEST(LaunchOptions, ReadsTheSwitches) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool background;
        bool measureLaunch;
        bool togglePalette;
        QStringList links;
    };
    const Case cases[] = {
        {"no switches", {}, false, false, false, {}},
        {"background", {"--background"}, true, false, false, {}},
        {"measure launch", {"--measure-launch"}, false, true, false, {}},
        {"both", {"--measure-launch", "--background"}, true, true, false, {}},
        {"toggle palette", {"--toggle-palette"}, false, false, true, {}},
        {"a link is not a switch", {"kiv://task/1"}, false, false, false, {"kiv://task/1"}},
        {"links keep their order", {"kiv://task/1", "--background", "kiv://task/2"}, true, false, false,
         {"kiv://task/1", "kiv://task/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchOptions options = LaunchOptions::parse(QStringList{"qiro"} + c.arguments);
        EXPECT_EQ(options.background, c.background);
        EXPECT_EQ(options.measureLaunch, c.measureLaunch);
        EXPECT_EQ(options.togglePalette, c.togglePalette);
        EXPECT_EQ(options.links, c.links);
        EXPECT_EQ(options.activates(), !c.background && !c.measureLaunch);
    }
}

TEST(LaunchOptions, AnUnknownSwitchIsNamedInTheError) {
    try {
        LaunchOptions::parse({"qiro", "--frobnicate"});
        FAIL() << "an unknown switch should be refused";
    } catch (const Error& error) {
        EXPECT_THAT(error.userMessage().toStdString(), HasSubstr("frobnicate"));
    }
}

}  // namespace
}  // namespace qiro
