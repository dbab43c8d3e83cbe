// The texts a node owns outside itself: the qualifier and the description.
#include "model_fixture.h"

#include "files/system_format.h"

#include <cstring>
#include <sstream>

using NodeTexts = ModelTest;

TEST_F(NodeTexts, ACopiedNodeOwnsCopiesOfItsTexts) {
    CallNode* original = play("1C{Strong}");
    original->description = "Sixteen or more";
    auto* copy = new CallNode(*original);
    EXPECT_STREQ(copy->qualifier, "Strong");
    // Compares the pointers, not the letters: the same text at another address shows that the copy
    // has a buffer of its own.
    EXPECT_NE(copy->qualifier, original->qualifier);
    EXPECT_EQ(copy->description, "Sixteen or more");
    EXPECT_NE(copy->description.data(), original->description.data());
    EXPECT_FALSE(hasChildIndex(copy));
    setQualifier(original, "");
    original->description.clear();
    EXPECT_STREQ(copy->qualifier, "Strong") << "the copy's texts are its own";
    EXPECT_EQ(copy->description, "Sixteen or more");

    CallNode assigned;
    assigned = *copy;
    // Self-assignment must leave the texts intact; releasing the old text before copying it would
    // read freed memory.
    assigned = assigned;
    EXPECT_STREQ(assigned.qualifier, "Strong");
    EXPECT_EQ(assigned.description, "Sixteen or more");
    copy->firstChild = copy->lastChild = nullptr;
    delete copy;
}

TEST_F(NodeTexts, TextsMayBeSetFromThemselves) {
    CallNode* node = play("1C{abcdef}");
    // The new text is a view into the buffer it replaces, so "cdef" has to be copied before the
    // old text goes.
    setQualifier(node, std::string_view(node->qualifier).substr(2));
    EXPECT_STREQ(node->qualifier, "cdef");
    // The literal holds two real backslashes, eight characters in all. Dropping the first
    // character leaves seven, and decodeText turns the backslash pair into \r\n, two characters
    // for two, so the size stays 7 even with one string as source and target.
    node->description = "one\\\\two";
    node->description = node->description.view().substr(1);
    EXPECT_EQ(node->description, "ne\\\\two");
    decodeText(node->description, node->description);
    EXPECT_EQ(node->description, "ne\r\ntwo");
    EXPECT_EQ(node->description.size(), 7u);
}

TEST_F(NodeTexts, AnEmptyTextIsNoText) {
    CallNode* node = play("1C");
    // A pointer comparison again: a node without a qualifier points at the shared kNoQualifier,
    // and setting "" must lead back to it.
    EXPECT_EQ(node->qualifier, kNoQualifier);
    EXPECT_TRUE(node->description.empty());
    EXPECT_STREQ(node->description.c_str(), "");
    node->description = "x";
    node->description = "";
    EXPECT_TRUE(node->description.empty());
    setQualifier(node, "q");
    setQualifier(node, "");
    EXPECT_EQ(node->qualifier, kNoQualifier);

    // Read like a std::string: conversions, comparison and printing.
    node->description = std::string("Natural");
    std::string copy = node->description;
    std::string_view view = node->description;
    std::ostringstream printed;
    printed << node->description;
    EXPECT_EQ(copy, "Natural");
    EXPECT_EQ(view, "Natural");
    EXPECT_EQ(printed.str(), "Natural");
    EXPECT_EQ("1C=" + node->description, "1C=Natural");
    EXPECT_EQ(node->description + ", forcing", "Natural, forcing");
    EXPECT_TRUE(node->description == std::string("Natural"));
    // A prefix is not equal, so the comparison has to take in the length.
    EXPECT_FALSE(node->description == "Natura");
}
