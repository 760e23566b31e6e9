// A UI event raised while its listeners change: held on the stack for a few, copied for more.
#include "engine/ui/UIEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hall::engine {
namespace {

// The first listener removes the last one and adds another: in this raise the removed one is
// not called and the added one waits; in the next both changes show.
TEST(UIEventTest, ListenersChangedDuringARaiseTakeEffectAsDocumented) {
    for (int count : {1, 2, 4, 5, 9}) {
        UIEvent<int> event;
        std::vector<std::string> calls;
        std::vector<UIEvent<int>::ListenerId> ids;
        bool changed = false;
        ids.push_back(event.AddListener([&](int v) {
            calls.push_back("0:" + std::to_string(v));
            if (changed) return;
            changed = true;
            if (ids.size() > 1) event.RemoveListener(ids.back());
            event.AddListener([&](int w) { calls.push_back("added:" + std::to_string(w)); });
        }));
        for (int i = 1; i < count; ++i)
            ids.push_back(event.AddListener(
                [&, i](int v) { calls.push_back(std::to_string(i) + ":" + std::to_string(v)); }));

        event.Invoke(7);
        std::vector<std::string> first{"0:7"};
        for (int i = 1; i + 1 < count; ++i)
            first.push_back(std::to_string(i) + ":7");
        EXPECT_EQ(calls, first) << count << " listeners";

        calls.clear();
        event.Invoke(8);
        std::vector<std::string> second{"0:8"};
        for (int i = 1; i + 1 < count; ++i)
            second.push_back(std::to_string(i) + ":8");
        second.push_back("added:8");
        EXPECT_EQ(calls, second) << count << " listeners";
    }
}

}  // namespace
}  // namespace hall::engine
