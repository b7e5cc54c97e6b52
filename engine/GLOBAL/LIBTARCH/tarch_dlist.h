// Named trees with a cursor ("current" node): the English module's linguistic
// structures ("words", "syllables" ...), whose nodes carry data (often cells)
// and are cross-linked from tree to tree. A tree owns its nodes and links; a
// node owns its data only through its free hook. Every call accepts a null
// tree and then returns 0 or null. Flags as in tarch_node.h.
#pragma once

#include <cstdint>

#include "tarch_cell.h"
#include "tarch_node.h"

namespace tarch {

struct dlist {
    const char* name; // caller's text, not copied
    node* root;
    node* current;
};

dlist* dlist_new(const char* name);
// Fresh root; on allocation failure the tree itself is freed and 0 returned.
int dlist_reset(dlist* tree);
int dlist_free(dlist* tree);
int dlist_add(dlist* tree, void* data, int insert);
int dlist_add_cell(dlist* tree, cell* c, int insert);
void* dlist_get_data(dlist* tree);
int dlist_goto_root(dlist* tree);
int dlist_goto_parent(dlist* tree);
int dlist_goto_child(dlist* tree);
int dlist_follow_link(dlist* tree, dlist* other);
int dlist_link(dlist* tree, dlist* other, int insert);
// Refused (0) when the other tree's current node is its root.
int dlist_move_branch(dlist* tree, int insert, dlist* other, int repair);
// Refused (0) on the root.
int dlist_delete_branch(dlist* tree, int repair);
int dlist_get_num_links(dlist* tree);
int dlist_get_link_pos(dlist* tree);
int dlist_set_link_pos(dlist* tree, int n);
int dlist_next_link(dlist* tree, int direction);
int dlist_count_links_to(dlist* tree, dlist* other);
int dlist_get_link_pos_to(dlist* tree, dlist* other);
int dlist_set_link_pos_to(dlist* tree, dlist* other, int n);
// Caller frees the array with std::free.
int32_t* dlist_get_location(dlist* tree);
int dlist_set_branch_pos(dlist* tree, const int32_t* location);
int dlist_count_nodes(dlist* tree);

} // namespace tarch
