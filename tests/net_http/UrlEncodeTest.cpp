#include <gtest/gtest.h>

#include "net/UrlEncode.h"

namespace hall {
namespace {

TEST(UrlEncodeTest, EncodesAQueryValue) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    for (const Case& c : std::vector<Case>{
             {"a b&c", "a+b%26c"},
             {"\xc3\xa9", "%c3%a9"},
             {"", ""},
             {"AZaz09!'()*-._", "AZaz09!'()*-._"},
             {"~/?=#%+", "%7e%2f%3f%3d%23%25%2b"},
             {std::string("a\0b", 3), "a%00b"},
             {"{\"k\":1}", "%7b%22k%22%3a1%7d"},
         }) {
        EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
    }
    EXPECT_EQ(UrlEncode(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(UrlEncode(std::optional<std::string>("a b")), "a+b");
}

}  // namespace
}  // namespace hall
