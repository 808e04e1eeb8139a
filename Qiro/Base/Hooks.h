#pragma once
// Feature objects reach what the application model still owns through
// std::function hooks the model sets; a test builds them with only the hooks
// it watches, so an unset hook means "nothing to tell".

#include <utility>

namespace qiro {

template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

}  // namespace qiro
