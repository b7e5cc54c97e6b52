// Link rings of the tree nodes (see tarch_node.h): one-direction link
// operations; the pair operations are node_link and node_unlink.
#include <new>

#include "tarch_node.h"
#include "tarch_report.h"

namespace tarch {

xlink* xlink_new(node* owner, node* target) {
    xlink* l = new (std::nothrow) xlink;
    if (!l) return nullptr;
    l->owner = owner;
    l->target = target;
    // Linked to itself, a new link is already a valid empty ring when used as a head.
    l->prev = l->next = l;
    return l;
}

// The cursor does not move. From the start of an empty ring, adding X then Y gives Y, X with a
// non-zero insert and X, Y with 0, as "before the head" is the end of the ring.
int xlink_add(node* owner, node* target, int insert) {
    if (!owner) return 0;
    xlink* l = xlink_new(owner, target);
    if (!l) return 0;
    xlink* at = owner->cursor;
    if (insert) {
        l->prev = at;
        l->next = at->next;
    } else {
        l->next = at;
        l->prev = at->prev;
    }
    l->prev->next = l;
    l->next->prev = l;
    ++owner->link_count;
    return 1;
}

int xlink_remove(node* owner, node* target, int repair) {
    if (!owner) return 0;
    xlink* l = owner->ring->next;
    while (l != owner->ring && l->target != target)
        l = l->next;
    if (l == owner->ring) {
        report("%s (xlink_remove): link to node doesn't exist\n", kUnitXlink);
        return 0;
    }
    // Must precede the delete, or the cursor would point at freed memory. Either neighbour may be
    // the head, which puts the cursor at the start.
    if (owner->cursor == l)
        owner->cursor = repair == 1 ? l->next : (repair == 0 ? l->prev : owner->ring);
    l->prev->next = l->next;
    l->next->prev = l->prev;
    --owner->link_count;
    delete l;
    return 1;
}

int xlink_position(const xlink* ring, const node* target) {
    if (!ring) return 0;
    int pos = 1;
    for (const xlink* l = ring->next; l != ring; l = l->next, ++pos)
        if (l->target == target) return pos;
    return 0;
}

void xlink_free_all(node* n, int repair) {
    if (!n) return;
    xlink* head = n->ring;
    for (xlink* l = head->next; l != head;) {
        xlink* next = l->next;
        // Removes the partner link in the other node's ring; this node's own link is deleted
        // directly, so its ring and cursor are not valid again until the reset after the loop.
        xlink_remove(l->target, n, repair);
        delete l;
        l = next;
    }
    head->next = head->prev = head;
    n->cursor = head;
    n->link_count = 0;
}

} // namespace tarch
