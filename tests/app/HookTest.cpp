// The replaceable function: the fallback until something is installed, the
// installed one until it is replaced, and the fallback again for an empty one.

#include "ui/Hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

std::vector<std::string> fallbackCalls;

int fallback(const std::string& text) {
    fallbackCalls.push_back(text);
    return -1;
}

TEST(Hook, InstallsReturnsPreviousAndFallsBack) {
    fallbackCalls.clear();
    Hook<int(const std::string&)> hook(fallback);
    EXPECT_EQ(hook("first"), -1);

    std::vector<std::string> installedCalls;
    const auto installed = [&installedCalls](const std::string& text) {
        installedCalls.push_back(text);
        return static_cast<int>(text.size());
    };
    auto previous = hook.install(installed);
    EXPECT_EQ(hook("second"), 6);
    EXPECT_EQ(previous("direct"), -1) << "the previous function is the fallback";

    previous = hook.install({});
    EXPECT_EQ(hook("third"), -1);
    EXPECT_EQ(previous("again"), 5) << "the previous function is the installed one";

    EXPECT_EQ(fallbackCalls, (std::vector<std::string>{"first", "direct", "third"}));
    EXPECT_EQ(installedCalls, (std::vector<std::string>{"second", "again"}));
}

} // namespace
} // namespace vantrel
