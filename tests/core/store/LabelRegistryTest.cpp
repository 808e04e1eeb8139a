// The canonical form of label names.

#include "QiroCore/Store/LabelRegistry.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

struct MergeCase {
    const char* name;
    QStringList known;     // merged first
    QStringList labels;    // then these
    QStringList expected;  // the second merge's result
    QStringList names;     // the registry's names afterwards
};

class LabelRegistryMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(LabelRegistryMerge, GivesCanonicalNames) {
    const MergeCase& c = GetParam();
    LabelRegistry registry;
    registry.merge(c.known);
    EXPECT_EQ(registry.merge(c.labels), c.expected);
    EXPECT_EQ(registry.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelRegistryMerge,
    ::testing::Values(
        MergeCase{"CaseRepeatsAndBlanksCollapse", {}, {"Errand", "errand", "   "}, {"Errand"}, {"Errand"}},
        MergeCase{"InnerRunsOfSpaceBecomeOneUnderscore", {}, {"  my  big   errand "}, {"my_big_errand"},
                  {"my_big_errand"}},
        MergeCase{"KnownFormWins", {"Home"}, {"home", "Work"}, {"Home", "Work"}, {"Home", "Work"}},
        MergeCase{"AccentsStayApart", {}, {"cafe", "café"}, {"cafe", "café"}, {"cafe", "café"}},
        MergeCase{"EmptyListChangesNothing", {"Home"}, {}, {}, {"Home"}},
        MergeCase{"TabsAndLineBreaksSeparate", {}, {"deep\twork\nnow"}, {"deep_work_now"}, {"deep_work_now"}},
        MergeCase{"NonAsciiCaseFolds", {"ÉTÉ"}, {"été"}, {"ÉTÉ"}, {"ÉTÉ"}},
        MergeCase{"NoBreakSpaceSeparates", {}, {QString::fromUtf8("to\u00a0read")}, {"to_read"}, {"to_read"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitWords, DropsEmptyWords) {
    EXPECT_EQ(splitWords(QStringLiteral("  a  b\t")), (QStringList{"a", "b"}));
    EXPECT_TRUE(splitWords(QStringLiteral(" \n ")).isEmpty());
    EXPECT_TRUE(splitWords(QString()).isEmpty());
}

}  // namespace
}  // namespace qiro
