#include "Qiro/Talk/TalkViewTools.h"

#include "Qiro/Roles/PageFilterControls.h"
#include "QiroCore/Assistant/TalkViewFilter.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QThread>

namespace qiro::TalkViewTools {

void runViewTool(PageFilterControls& page, const Store& store, const TalkOperation& operation) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const TalkViewFilter::Page shown{page.pageAllowsDateFilter(), page.pageAllowsProjectFilter()};
    const TalkViewFilter::Change change = TalkViewFilter::read(operation, shown, store);
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, TalkViewFilter::Date>)
                page.setPageDateFilter(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Priorities>)
                page.setPagePriorities(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Labels>)
                page.setPageLabels(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Projects>)
                page.setPageProjects(value.value);
            else if constexpr (std::is_same_v<T, TalkViewFilter::Who>)
                page.setPageWhoFilter(value.value);
            else
                page.setPageMarkFilter(value.value);
        },
        change);
}

}  // namespace qiro::TalkViewTools
