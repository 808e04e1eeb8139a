#include "Qiro/Talk/TalkViewTools.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Assistant/TalkViewFilter.h"

#include <QThread>

namespace qiro::TalkViewTools {

void runViewTool(AppModel& model, const TalkOperation& operation) {
    Q_ASSERT(QThread::currentThread() == model.thread());
    const TalkViewFilter::Page page{model.page()->pageAllowsDateFilter(), model.page()->pageAllowsProjectFilter()};
    const TalkViewFilter::Change change = TalkViewFilter::read(operation, page, model.store());
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, TalkViewFilter::Date>)
                model.page()->setPageDateFilter(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Priorities>)
                model.page()->setPagePriorities(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Labels>)
                model.page()->setPageLabels(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Projects>)
                model.page()->setPageProjects(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Who>)
                model.page()->setPageWhoFilter(value.value);
            else
                model.page()->setPageMarkFilter(value.value);
        },
        change);
}

}  // namespace qiro::TalkViewTools
