// Tree nodes and the links between them: the layers under the named trees
// (tarch_dlist.h). Each node has a ring of links (a circular doubly linked
// list through a head link whose target is null) and a link cursor on one
// link or on the head ("the start"). Links come in pairs, one in each node's
// ring; parent and child are linked that way too, so a node's children are
// the targets of its links that belong to the same tree and sit one level
// deeper. Ring positions count from the first link after the head (0 is the
// start). "insert" flags: non-zero puts a new link after the cursor, 0 before
// it. "repair" flags: when the link under a cursor is removed, 1 moves the
// cursor to the next link, 0 to the previous one, any other value to the start.
#pragma once

#include <cstdint>

namespace tarch {

struct dlist;
struct node;

struct xlink {
    node* owner;  // node whose ring holds the link
    node* target; // node linked to; null only in a ring head
    xlink* prev;
    xlink* next;
};

using node_free_hook = void (*)(void* data);

struct node {
    dlist* owner;
    void* data;
    node_free_hook free_hook;
    xlink* ring;   // ring head
    xlink* cursor; // a link of the ring or the head
    node* parent;
    int32_t depth;
    int32_t link_count;
};

// Links (one direction each).
xlink* xlink_new(node* owner, node* target);
int xlink_add(node* owner, node* target, int insert);
int xlink_remove(node* owner, node* target, int repair);
// Position of the first link in the ring to target; 0 when there is none.
int xlink_position(const xlink* ring, const node* target);
// Removes every link of the node both ways, repairing far cursors.
void xlink_free_all(node* n, int repair);

// Nodes. node_new makes an unlinked node one level below parent (depth 0
// without one); null when memory runs out.
node* node_new(dlist* tree, node* parent, node_free_hook hook);
// Frees the node with its children, runs free hooks, removes its links.
void node_free(node* n, int repair);
// Moves a branch into a tree at a depth (see dlist_move_branch).
void node_set_owner(node* n, dlist* tree, int32_t depth);
int node_link(node* a, node* b, int insert);
int node_unlink(node* a, node* b, int repair);
bool node_is_child(const node* n, const node* target);
// Puts the link cursors on the way down from "from" to "to".
void node_select_path(node* from, node* to);
int node_step_link(node* n, int direction);
int node_set_link_pos(node* n, int pos);
node* node_link_target(const node* n);
int node_count_links_to(const node* n, const dlist* tree);
int node_get_link_pos_to(const node* n, const dlist* tree);
int node_set_link_pos_to(node* n, const dlist* tree, int ordinal);
int node_count_nodes(const node* n);
// Heap array of (depth, position) pairs from the root, ended by -1; the
// caller frees it with std::free. Null for a null node (reported).
int32_t* node_get_location(const node* n);

} // namespace tarch
