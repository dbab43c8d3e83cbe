// The user guide's address as the desktop's browser is given it.
#include "platform/user_guide.h"

#include <gtest/gtest.h>

TEST(UserGuide, FileUrlEncodesEveryByteThatIsNotPlainInAPath) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/usr/share/vantrel/guide/index.html", "file:///usr/share/vantrel/guide/index.html"},
        {"/home/me/my guide/index.html", "file:///home/me/my%20guide/index.html"},
        {"/a/100%#?&+;=.html", "file:///a/100%25%23%3F%26%2B%3B%3D.html"},
        {"/caf\xC3\xA9/\xE9", "file:///caf%C3%A9/%E9"}, // UTF-8 and a Windows-1252 byte alike
        {"/x/~tilde_-.", "file:///x/~tilde_-."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUrl(c.path), c.url) << c.path;
}
