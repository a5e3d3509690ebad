/*
 * Pins down the input checks for database paths, nicknames and email addresses with accepted and
 * refused examples side by side, calling the functions directly with no server or store.
 */
#include "cloud/AccessRules.h"
#include "cloud/CloudService.h"
#include "cloud/Path.h"

#include <gtest/gtest.h>

namespace {

TEST(CloudPathTest, SplitsAndRefuses) {
    EXPECT_TRUE(cloud::ParsePath("").value().empty());
    EXPECT_EQ(cloud::ParsePath("users/u1/userData").value(), (cloud::Path{"users", "u1", "userData"}));
    // A dot inside a key is allowed; only a key that is exactly "." or ".." is refused below.
    EXPECT_EQ(cloud::ParsePath("scoreboards/jump/A.B").value().back(), "A.B");
    EXPECT_EQ(cloud::ParsePath("scoreboards/jump/Żółw").value().back(), "Żółw");
    for (const char* bad : {"/", "a/", "/a", "a//b", ".", "..", "a/../b", "a/./b", "a\nb", "a\tb"})
        EXPECT_FALSE(cloud::ParsePath(bad).ok()) << bad;
    std::string deep;
    // Builds "k/k/k…" with 40 keys, each of them valid alone.
    for (int i = 0; i < 40; ++i) deep += (i ? "/k" : "k");
    EXPECT_FALSE(cloud::ParsePath(deep).ok());
}

TEST(CloudPathTest, NicknamesCountCharactersNotBytes) {
    EXPECT_TRUE(cloud::IsValidNickname("ż"));
    EXPECT_TRUE(cloud::IsValidNickname(std::string(16, 'a') + "ółżźćęśąńółżźćę"));  // 31 characters, 47 bytes
    EXPECT_FALSE(cloud::IsValidNickname(""));
    // With 31 characters accepted above and 33 refused here, the limit lies between them.
    EXPECT_FALSE(cloud::IsValidNickname(std::string(33, 'a')));
    EXPECT_FALSE(cloud::IsValidNickname("\xc3"));        // cut in the middle of a letter
    EXPECT_FALSE(cloud::IsValidNickname("\xc0\xaf"));    // an overlong '/'
}

TEST(CloudPathTest, EmailShapes) {
    for (const char* good : {"a@b.co", "first.last+tag@sub.example.com", "x_y@d-e.pl"})
        EXPECT_TRUE(cloud::IsValidEmail(good)) << good;
    for (const char* bad : {"", "plain", "@b.co", "a@", "a@b", "a@@b.co", "a b@c.de", "a@b..co", ".a@b.co", "a@.b.co", "a@b.co."})
        EXPECT_FALSE(cloud::IsValidEmail(bad)) << bad;
}

}  // namespace
