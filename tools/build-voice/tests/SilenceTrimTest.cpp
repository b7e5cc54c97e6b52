// The silence sides of units are bounded before they are written: marks go
// from the outer end only, the boundary keeps a mark on each side, other
// units are left whole.
#include <gtest/gtest.h>

#include "buildvoice/SilenceTrim.h"

namespace {

using buildvoice::DiphoneUnit;
using buildvoice::TrimSilenceSides;

// One unit before and after trimming. Marks are sample positions and boundary is an index into
// them, so dropping marks from the left also lowers the boundary.
struct TrimCase {
    const char* what;
    const char *left, *right;
    std::vector<int32_t> marks;
    int32_t boundary;
    std::vector<int32_t> wantMarks;
    int32_t wantBoundary;
};

// The bound is 200 samples from the boundary mark. In the first case the boundary is mark 4, at
// 400: 0 and 100 lie further than 200 before it and go, 200 stays, and the index falls from 4 to
// 2. The kept marks are not shifted back to start at 0.
const TrimCase kCases[] = {
    {"a long leading silence loses its outer marks", "#", "a", {0, 100, 200, 300, 400, 450, 500},
     4, {200, 300, 400, 450, 500}, 2},
    {"a long trailing silence likewise", "a", "#", {0, 50, 100, 200, 300, 400, 500}, 2,
     {0, 50, 100, 200, 300}, 2},
    {"both sides of the pause's own unit", "#", "#", {0, 100, 200, 300, 400, 500, 600}, 3,
     {100, 200, 300, 400, 500}, 2},
    {"a short silence stays", "#", "a", {0, 60, 120, 180}, 2, {0, 60, 120, 180}, 2},
    {"exactly the bound stays", "#", "a", {0, 50, 150, 200}, 2, {0, 50, 150, 200}, 2},
    {"the mark before the boundary stays however far", "#", "a", {0, 1000, 2000}, 1,
     {0, 1000, 2000}, 1},
    {"the mark after the boundary stays however far", "a", "#", {0, 10, 2000}, 1, {0, 10, 2000},
     1},
    {"no silence side, nothing changes", "a", "b", {0, 500, 1000, 1500}, 2, {0, 500, 1000, 1500},
     2},
};

TEST(SilenceTrim, SidesAreBoundedFromTheOuterEnd) {
    for (const TrimCase& c : kCases) {
        DiphoneUnit u;
        u.left = c.left;
        u.right = c.right;
        u.marks = c.marks;
        u.voiced.assign(c.marks.size(), 0);
        u.voiced.back() = 1; // a flag that must follow its mark
        // One sample more than the last mark's position, so that this mark lies inside the signal.
        u.samples.assign(static_cast<size_t>(c.marks.back()) + 1, 0.0f);
        u.boundary = c.boundary;
        const bool changed = TrimSilenceSides(&u, "#", 200);
        EXPECT_EQ(u.marks, c.wantMarks) << c.what;
        EXPECT_EQ(u.boundary, c.wantBoundary) << c.what;
        // The return value must be true exactly when marks were dropped.
        EXPECT_EQ(changed, c.wantMarks != c.marks) << c.what;
        ASSERT_EQ(u.voiced.size(), u.marks.size()) << c.what;
        // If the last mark was cut, its flag must have gone with it and an unvoiced one is now
        // last.
        EXPECT_EQ(u.voiced.back(), c.wantMarks.back() == c.marks.back() ? 1 : 0) << c.what;
        EXPECT_TRUE(buildvoice::CheckUnit(u).empty()) << c.what << ": " << buildvoice::CheckUnit(u);
    }
}

} // namespace
