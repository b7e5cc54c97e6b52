// Tree nodes (see tarch_node.h): creation, recursive freeing and moving of
// branches, cursor positioning and locations. Children are never listed
// separately; they are found in the link ring by owner and depth.
#include <cstdlib>
#include <new>

#include "tarch_node.h"
#include "tarch_report.h"

namespace tarch {

// Sets parent and depth but leaves the parent's ring alone: until node_link joins the two,
// searches of that ring do not find the new node.
node* node_new(dlist* tree, node* parent, node_free_hook hook) {
    node* n = new (std::nothrow) node;
    if (!n) return nullptr;
    n->ring = xlink_new(n, nullptr);
    if (!n->ring) {
        delete n;
        return nullptr;
    }
    n->owner = tree;
    n->data = nullptr;
    n->free_hook = hook;
    n->cursor = n->ring;
    n->parent = parent;
    n->depth = parent ? parent->depth + 1 : 0;
    n->link_count = 0;
    return n;
}

bool node_is_child(const node* n, const node* target) {
    return n && target && target->owner == n->owner && target->depth == n->depth + 1;
}

// Works bottom-up: children go first, then the hook runs on this node's data, even if that is
// null, and last the links are removed. The ring head outlives xlink_free_all and is deleted
// separately.
void node_free(node* n, int repair) {
    if (!n) return;
    // A freed child takes its links with it (in this ring too), so the ring is
    // searched again from the head after each one.
    for (;;) {
        xlink* l = n->ring->next;
        while (l != n->ring && !node_is_child(n, l->target))
            l = l->next;
        if (l == n->ring) break;
        node_free(l->target, repair);
    }
    if (n->free_hook) n->free_hook(n->data);
    xlink_free_all(n, repair);
    delete n->ring;
    delete n;
}

// Meant for a tree other than the present owner; otherwise the first test below would also cut the
// links to children. Links into the destination tree are cut because, once inside it, they could
// pass for parent or child links. The parent pointer is left to the caller.
void node_set_owner(node* n, dlist* tree, int32_t depth) {
    xlink* head = n->ring;
    for (xlink* l = head->next; l != head;) {
        // Saved first, since node_unlink may delete the link in hand.
        xlink* next = l->next;
        node* t = l->target;
        if (t->owner == tree)
            node_unlink(n, t, 2);
        else if (node_is_child(n, t))
            node_set_owner(t, tree, depth + 1);
        l = next;
    }
    // Set after the loop: node_is_child compares owners, and a child being moved would cut its
    // link to this node if the node already belonged to the new tree.
    n->owner = tree;
    n->depth = depth;
}

int node_link(node* a, node* b, int insert) {
    if (!xlink_add(a, b, insert)) return 0;
    if (!xlink_add(b, a, insert)) {
        // Undoes the first half, so a failed call does not leave a one-way link.
        xlink_remove(a, b, 2);
        return 0;
    }
    return 1;
}

int node_unlink(node* a, node* b, int repair) {
    if (!xlink_remove(a, b, repair)) return 0;
    return xlink_remove(b, a, repair);
}

node* node_link_target(const node* n) {
    return n ? n->cursor->target : nullptr;
}

namespace {

xlink* first_link_to(const node* n, const node* target) {
    for (xlink* l = n->ring->next; l != n->ring; l = l->next)
        if (l->target == target) return l;
    return nullptr;
}

} // namespace

// Climbs from the target, pointing each parent's cursor at the node below, until it meets the
// other path or a root. With "from" at depth 3 and "to" at depth 2 under the same depth 1 node,
// "from" first rises to depth 2, one cursor is set, and both meet at depth 1.
void node_select_path(node* from, node* to) {
    if (!to) return;
    while (from && from->depth > to->depth)
        from = from->parent;
    while (from != to) {
        node* p = to->parent;
        if (!p) break;
        // A cursor already on a link to this node stays put, even if an earlier link has the same
        // target.
        if (node_link_target(p) != to) {
            xlink* l = first_link_to(p, to);
            if (l) p->cursor = l;
        }
        to = p;
        if (from && p->depth < from->depth) from = from->parent;
    }
}

int node_step_link(node* n, int direction) {
    if (!n) return 0;
    if (direction == 1)
        n->cursor = n->cursor->next;
    else if (direction == 0)
        n->cursor = n->cursor->prev;
    else
        n->cursor = n->ring;
    // The ring is circular: stepping on from the last link lands on the head and gives 0, and
    // another step reaches the first link.
    return n->cursor != n->ring;
}

int node_set_link_pos(node* n, int pos) {
    if (!n || pos < 0 || pos > n->link_count) return 0;
    xlink* l = n->ring;
    for (int i = 0; i < pos; ++i)
        l = l->next;
    n->cursor = l;
    return 1;
}

namespace {

bool counts_to(const node* n, const xlink* l, const dlist* tree) {
    // Leaving out the parent makes a count for the node's own tree cover its children and not the
    // way up.
    return l->target->owner == tree && l->target != n->parent;
}

} // namespace

int node_count_links_to(const node* n, const dlist* tree) {
    if (!n) return 0;
    int count = 0;
    for (const xlink* l = n->ring->next; l != n->ring; l = l->next)
        if (counts_to(n, l, tree)) ++count;
    return count;
}

// With links to parent, child A, another tree and child B, a cursor on B gives 2 for the node's
// own tree, though its ring position is 4.
int node_get_link_pos_to(const node* n, const dlist* tree) {
    if (!n || n->cursor == n->ring || !counts_to(n, n->cursor, tree)) return 0;
    int ordinal = 0;
    for (const xlink* l = n->ring->next; l != n->ring; l = l->next) {
        if (counts_to(n, l, tree)) ++ordinal;
        if (l == n->cursor) return ordinal;
    }
    return 0;
}

int node_set_link_pos_to(node* n, const dlist* tree, int ordinal) {
    if (!n || ordinal < 0) return 0;
    if (ordinal == 0) {
        n->cursor = n->ring;
        return 1;
    }
    int seen = 0;
    for (xlink* l = n->ring->next; l != n->ring; l = l->next) {
        if (counts_to(n, l, tree) && ++seen == ordinal) {
            n->cursor = l;
            return 1;
        }
    }
    // Too high an ordinal leaves the cursor where it was.
    return 0;
}

int node_count_nodes(const node* n) {
    if (!n) return 0;
    int count = 1;
    for (const xlink* l = n->ring->next; l != n->ring; l = l->next)
        if (node_is_child(n, l->target)) count += node_count_nodes(l->target);
    return count;
}

int32_t* node_get_location(const node* n) {
    if (!n) {
        report("%s (node_get_location): no location for NULL node\n", kUnitNode);
        return nullptr;
    }
    // One pair per level from 0 to depth, plus the end mark: depth 2 takes 7 integers.
    size_t ints = 2 * static_cast<size_t>(n->depth) + 3;
    int32_t* loc = static_cast<int32_t*>(std::malloc(ints * sizeof(int32_t)));
    if (!loc) return nullptr;
    loc[ints - 1] = -1;
    const node* below = nullptr;
    for (const node* p = n; p; below = p, p = p->parent) {
        size_t at = 2 * static_cast<size_t>(p->depth);
        loc[at] = p->depth;
        // Position in p's ring of the link leading down the path, counted over all its links; the
        // node itself, having nothing below, gets 0.
        loc[at + 1] = below ? xlink_position(p->ring, below) : 0;
    }
    return loc;
}

} // namespace tarch
