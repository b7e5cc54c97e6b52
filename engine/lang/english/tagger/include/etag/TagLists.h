// Tag lists of the English tagger: Penn Treebank tags separated by "/",
// the first being the current choice ("NN/VB"). The three operations the
// lexical and contextual rules reorder and extend them with. Pure string
// work on the synthesis thread.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// For the first alternative of `a` that equals an alternative of `b`
// exactly, that alternative's position in `b` (its character offset plus
// 1); 0 when none.
int tag_position(const std::string& a, const std::string& b);
// The first alternative (a leading "/" skipped).
std::string first_tag(const std::string& list);
// Moves the alternative that starts at `position` (as tag_position gives
// it) to the front, the others keeping their order.
void tag_to_front(std::string& list, int position);
// Whether `tag` is one of the alternatives of `list`.
bool tag_in_list(std::string_view tag, std::string_view list);

} // namespace eng
