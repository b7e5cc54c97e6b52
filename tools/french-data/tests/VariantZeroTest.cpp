// The variant-0 description made from the default one: each condition set
// under the numbers the variant-0 rules read, the label-class and liaison
// sets 9 records lower, the words also under their plain keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VariantZero.h"

namespace {

TEST(VariantZero, ConditionSetsMoveToTheNumbersTheVariantZeroRulesRead) {
    const struct {
        int v1;
        std::vector<int> v0;
    } cases[] = {
        {554, {800}},      // the grouping rules' block, 246 higher
        {673, {919}},
        {529, {598}},      // the stressed pronouns of the marker walk and the rules
        {562, {579, 808}}, // the auxiliaries: verb groups and marker walk apart
        {678, {678, 926}}, // the verb-group start keeps its number and takes the walk's
        {119, {119, 927}}, // rule 142's own trigger
        {95, {153, 921}},  // rule 146's own number and the general one
        {263, {263}},      // below the block: the same number
        {640, {886}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frenchdata::VariantZeroConditions(c.v1), c.v0) << c.v1;
    // The variant-0 analysis's own numbers in the block are not copied over.
    EXPECT_EQ(frenchdata::VariantZeroConditions(600), std::vector<int>{846});
}

TEST(VariantZero, SetsOfLiaisonsAndLabelClassesAreNineLower) {
    EXPECT_EQ(frenchdata::VariantZeroSet(40), 31);
    EXPECT_EQ(frenchdata::VariantZeroSet(43), 34);
    EXPECT_EQ(frenchdata::VariantZeroSet(66), 57);
    EXPECT_EQ(frenchdata::VariantZeroSet(0), 0);
    EXPECT_EQ(frenchdata::VariantZeroSet(30), 30);
}

TEST(VariantZero, DescriptionMovesSetsAndAddsPlainKeys) {
    const std::string d = frenchdata::VariantZeroDescription(
        "set 43 \\x01..\\x18\n"
        "condset 554 11 47 48\n"
        "word employ\\x82s {an}plwaje 10\n"
        "word t\\x88te t{ee}t 12\n"
        "word tete tet 12\n"
        "phone a 65\n");
    EXPECT_NE(d.find("set 34 \\x01..\\x18\n"), std::string::npos) << d;
    EXPECT_NE(d.find("condset 800 11 47 48\n"), std::string::npos) << d;
    EXPECT_EQ(d.find("condset 554"), std::string::npos) << d;
    EXPECT_NE(d.find("word employ\\x82s {an}plwaje 10\n"), std::string::npos) << d;
    EXPECT_NE(d.find("word employes {an}plwaje 10\n"), std::string::npos) << d;
    // A plain key the list has itself stays that word's.
    EXPECT_EQ(d.find("word tete t{ee}t"), std::string::npos) << d;
    EXPECT_NE(d.find("phone a 65\n"), std::string::npos) << d;
    EXPECT_NE(d.find("condset 287 0 110..208\n"), std::string::npos) << d;
}

} // namespace
