#pragma once

namespace hall::lua {

namespace detail {
int NextTypeKey();
}

// A small dense number per C++ type, used to index a VM's class table.
template <class T>
int TypeKeyOf() {
    static const int key = detail::NextTypeKey();
    return key;
}

}  // namespace hall::lua
