#include "Qiro/Talk/TalkViewTools.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Assistant/TalkViewFilter.h"

#include <QThread>

namespace qiro::TalkViewTools {

void runViewTool(AppModel& model, const TalkOperation& operation) {
    Q_ASSERT(QThread::currentThread() == model.thread());
    const TalkViewFilter::Page page{model.pageAllowsDateFilter(), model.pageAllowsProjectFilter()};
    const TalkViewFilter::Change change = TalkViewFilter::read(operation, page, model.store());
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, TalkViewFilter::Date>)
                model.setPageDateFilter(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Priorities>)
                model.setPagePriorities(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Labels>)
                model.setPageLabels(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Projects>)
                model.setPageProjects(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Who>)
                model.setPageWhoFilter(value.value);
            else
                model.setPageMarkFilter(value.value);
        },
        change);
}

}  // namespace qiro::TalkViewTools
