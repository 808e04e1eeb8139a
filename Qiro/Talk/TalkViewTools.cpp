#include "Qiro/Talk/TalkViewTools.h"

#include "Qiro/Talk/TalkReach.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Assistant/TalkViewFilter.h"

#include <QThread>

namespace qiro::TalkViewTools {

void runViewTool(const TalkReach& reach, const TalkOperation& operation) {
    Q_ASSERT(QThread::currentThread() == reach.talk.thread());
    const TalkViewFilter::Page page{reach.page.pageAllowsDateFilter(), reach.page.pageAllowsProjectFilter()};
    const TalkViewFilter::Change change = TalkViewFilter::read(operation, page, reach.store);
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, TalkViewFilter::Date>)
                reach.page.setPageDateFilter(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Priorities>)
                reach.page.setPagePriorities(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Labels>)
                reach.page.setPageLabels(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Projects>)
                reach.page.setPageProjects(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Who>)
                reach.page.setPageWhoFilter(value.value);
            else
                reach.page.setPageMarkFilter(value.value);
        },
        change);
}

}  // namespace qiro::TalkViewTools
