#pragma once
// A hook that closes a loop between the root and a feature is set before the
// feature first runs; one left empty is a wiring fault, so it ends the program
// with its name, in release builds too.

#include <QtGlobal>

namespace qiro {

template <class F>
void requireHook(const F& f, const char* name) {
    if (!f)
        qFatal("%s was not set", name);
}

}  // namespace qiro
