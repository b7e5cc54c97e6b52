// The tag-list operations the rules reorder lists with.
#include <gtest/gtest.h>

#include "etag/TagLists.h"

namespace {

using namespace eng;

// Positions count from 1, and whole alternatives are compared: "N" is not found in "NN/VB". In the
// last case "NNS|POS" fills offsets 0 to 6 and the slash 7, so "NN|POS" starts at 8 and gives 9.
TEST(TagLists, PositionOfTheFirstSharedAlternative) {
    struct Case {
        const char* a;
        const char* b;
        int position;
    } cases[] = {{"VB", "NN/VB/JJ", 4},     {"JJ/VB", "NN/VB/JJ", 7}, {"NN", "NN/VB", 1},
                 {"N", "NN/VB", 0},         {"VBN", "VB/VBN", 4},     {"X", "", 0},
                 {"NN|POS", "NNS|POS/NN|POS", 9}};
    for (const Case& c : cases)
        EXPECT_EQ(tag_position(c.a, c.b), c.position) << c.a << " in " << c.b;
}

TEST(TagLists, ToFrontKeepsTheOthersInOrder) {
    struct Case {
        const char* list;
        const char* tag;
        const char* result;
    } cases[] = {{"NN/VB/JJ", "VB", "VB/NN/JJ"},
                 {"NN/VB/JJ", "JJ", "JJ/NN/VB"},
                 {"NN/VB/JJ", "NN", "NN/VB/JJ"},
                 {"SYM/$", "$", "$/SYM"},
                 {"JJ/VBN/VBD", "VBN", "VBN/JJ/VBD"}};
    for (const Case& c : cases) {
        std::string list = c.list;
        // The position is only valid for the list it was taken from, so it is found anew for each
        // case. A tag already in front gives 1, and the list must stay as it is.
        tag_to_front(list, tag_position(c.tag, list));
        EXPECT_EQ(list, c.result);
    }
    EXPECT_EQ(first_tag("/NN/VB"), "NN");
    EXPECT_EQ(first_tag("VBZ"), "VBZ");
    EXPECT_TRUE(tag_in_list("''", "POS/''"));
    EXPECT_FALSE(tag_in_list("PO", "POS/''"));
}

} // namespace
