// Named trees: cursor moves, link rings, locations (checked against every
// node of random trees), branch moves and deletes, cross links.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "libtarch.h"

using namespace tarch;

namespace {

// Holds the reports taken while a HookGuard is alive; tests without a guard leave it alone.
std::vector<std::string> g_reports;

void capture(const char* format, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    g_reports.push_back(buf);
}

// Captures reports for one scope. Restoring in the destructor also covers a failed ASSERT, which
// returns from the test early.
struct HookGuard {
    HookGuard() {
        g_reports.clear();
        old = set_report_hook(capture);
    }
    ~HookGuard() { set_report_hook(old); }
    report_hook old;
};

// Only the addresses matter: they serve as node data by which a test recognises a node.
int g_data[16];

// Adds children 0..n-1 of current in order (each after the last).
void add_children(dlist* t, int n) {
    // Moving the cursor to the last link before each add keeps the children in order. On a node
    // below the root, link 1 leads to the parent, so its first child sits at position 2.
    for (int i = 0; i < n; ++i) {
        dlist_set_link_pos(t, dlist_get_num_links(t));
        ASSERT_EQ(dlist_add(t, &g_data[i], 1), 1);
    }
}

TEST(Dlist, RootLocationIsThreeIntegersAndWalksBackToTheRoot) {
    dlist* t = dlist_new("words");
    int32_t* loc = dlist_get_location(t);
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc[0], 0);
    EXPECT_EQ(loc[1], 0);
    EXPECT_EQ(loc[2], -1);
    EXPECT_EQ(dlist_set_branch_pos(t, loc), 1);
    EXPECT_EQ(t->current, t->root);
    // The location is allocated for the caller, who must release it with std::free.
    std::free(loc);
    dlist_free(t);
}

TEST(Dlist, InsertFlagPlacesTheLinkAfterOrBeforeTheCursor) {
    dlist* t = dlist_new("t");
    dlist_add(t, &g_data[0], 1); // cursor at the start: first of the ring
    dlist_add(t, &g_data[1], 1); // again first
    dlist_add(t, &g_data[2], 0); // before the start: last
    // The ring now reads data 1, data 0, data 2: the second add went in ahead of the first, and
    // the third went in at the end. Position 1 is therefore data 1 and position 3 is data 2.
    dlist_set_link_pos(t, 1);
    ASSERT_EQ(dlist_goto_child(t), 1);
    EXPECT_EQ(dlist_get_data(t), &g_data[1]);
    dlist_goto_parent(t);
    dlist_set_link_pos(t, 3);
    ASSERT_EQ(dlist_goto_child(t), 1);
    EXPECT_EQ(dlist_get_data(t), &g_data[2]);
    EXPECT_EQ(dlist_get_num_links(t), 1); // the link to its parent
    dlist_free(t);
}

TEST(Dlist, NextLinkWrapsThroughTheStart) {
    dlist* t = dlist_new("t");
    add_children(t, 3);
    dlist_set_link_pos(t, 3);
    // Position 0 is the start of the ring and holds no link. Stepping on from 3 does move the
    // cursor there but returns 0, so a loop over the links can stop; the next step returns 1 at
    // position 1.
    EXPECT_EQ(dlist_next_link(t, 1), 0);
    EXPECT_EQ(dlist_get_link_pos(t), 0);
    EXPECT_EQ(dlist_next_link(t, 1), 1);
    EXPECT_EQ(dlist_get_link_pos(t), 1);
    EXPECT_EQ(dlist_next_link(t, 0), 0);
    EXPECT_EQ(dlist_next_link(t, 0), 1);
    EXPECT_EQ(dlist_get_link_pos(t), 3);
    // A direction other than 0 or 1 is refused.
    EXPECT_EQ(dlist_next_link(t, 5), 0);
    // With three links the positions run from 0 to 3, so 4 and -1 are the nearest bad ones.
    EXPECT_EQ(dlist_set_link_pos(t, 4), 0);
    EXPECT_EQ(dlist_set_link_pos(t, -1), 0);
    dlist_free(t);
}

TEST(Dlist, GotoChildNeedsACursorOnAChild) {
    dlist* t = dlist_new("t");
    add_children(t, 1);
    // The start of the ring has no target to go to.
    dlist_set_link_pos(t, 0);
    EXPECT_EQ(dlist_goto_child(t), 0);
    dlist_set_link_pos(t, 1);
    ASSERT_EQ(dlist_goto_child(t), 1);
    dlist_set_link_pos(t, 1); // the parent link
    EXPECT_EQ(dlist_goto_child(t), 0);
    EXPECT_EQ(dlist_goto_parent(t), 1);
    EXPECT_EQ(dlist_goto_parent(t), 0);
    dlist_free(t);
}

TEST(Dlist, DeleteBranchMovesTheParentCursorToTheFollowingLink) {
    dlist* t = dlist_new("t");
    add_children(t, 3);
    dlist_set_link_pos(t, 2);
    ASSERT_EQ(dlist_goto_child(t), 1);
    add_children(t, 2); // grandchildren go with it
    dlist_goto_parent(t);
    // Root, three children and two grandchildren.
    EXPECT_EQ(dlist_count_nodes(t), 6);
    dlist_set_link_pos(t, 2);
    dlist_goto_child(t);
    // Removes the middle child with its two children, leaving 3 of the 6 nodes. The root's cursor
    // moves on to the link of data 2, so the goto_child below needs no new position.
    EXPECT_EQ(dlist_delete_branch(t, 1), 1);
    EXPECT_EQ(t->current, t->root);
    EXPECT_EQ(dlist_count_nodes(t), 3);
    EXPECT_EQ(dlist_get_num_links(t), 2);
    ASSERT_EQ(dlist_goto_child(t), 1);
    EXPECT_EQ(dlist_get_data(t), &g_data[2]);
    dlist_goto_root(t);
    EXPECT_EQ(dlist_delete_branch(t, 1), 0); // the root is refused
    dlist_free(t);
}

TEST(Dlist, CountOfALeafIsOne) {
    dlist* t = dlist_new("t");
    EXPECT_EQ(dlist_count_nodes(t), 1);
    add_children(t, 2);
    dlist_set_link_pos(t, 1);
    dlist_goto_child(t);
    // The tree has three nodes; 1 shows that the count covers the branch under the current node,
    // not the whole tree.
    EXPECT_EQ(dlist_count_nodes(t), 1);
    dlist_free(t);
}

TEST(Dlist, CellNodesFreeTheirCells) {
    dlist* t = dlist_new("t");
    // Cells compare keys by address, so the sets and the read below must use this same array.
    static const char key[] = "k";
    for (int i = 0; i < 3; ++i) {
        cell* c = cell_new();
        cell_pset(key, "text", c);
        // The tree takes over the cell; the test doesn't free it.
        ASSERT_EQ(dlist_add_cell(t, c, 1), 1);
    }
    dlist_set_link_pos(t, 1);
    dlist_goto_child(t);
    EXPECT_STREQ(cell_pget(key, static_cast<cell*>(dlist_get_data(t))), "text");
    EXPECT_EQ(dlist_reset(t), 1); // leak check: the cells die with the nodes
    EXPECT_EQ(dlist_count_nodes(t), 1);
    dlist_free(t);
}

TEST(Dlist, BadLocationIsReported) {
    HookGuard g;
    dlist* t = dlist_new("t");
    add_children(t, 2);
    // A location is read as pairs of depth and link position from the root down, closed by -1.
    // This one starts at depth 1 where the root's 0 belongs.
    int32_t bad_depth[] = {1, 1, 0, 0, -1};
    EXPECT_EQ(dlist_set_branch_pos(t, bad_depth), 0);
    // Asks for link 3 of the root, which has only two.
    int32_t bad_pos[] = {0, 3, 1, 0, -1};
    EXPECT_EQ(dlist_set_branch_pos(t, bad_pos), 0);
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0], "GLOBAL/LIBTARCH/DLIST (dlist_set_branch_pos): bad location\n");
    EXPECT_EQ(node_get_location(nullptr), nullptr);
    EXPECT_EQ(g_reports.back(),
              "GLOBAL/LIBTARCH/NODE (node_get_location): no location for NULL node\n");
    EXPECT_EQ(xlink_remove(t->root, t->root, 1), 0);
    EXPECT_EQ(g_reports.back(),
              "GLOBAL/LIBTARCH/XLINK (xlink_remove): link to node doesn't exist\n");
    dlist_free(t);
}

// Collects every node of the tree below n.
void collect(node* n, std::vector<node*>& out) {
    out.push_back(n);
    // n->ring is the ring's start and not a link, so the walk begins after it and ends on reaching
    // it. The child test leaves out cross links and the link to the parent; following the latter
    // would recurse without end.
    for (xlink* l = n->ring->next; l != n->ring; l = l->next)
        if (node_is_child(n, l->target)) collect(l->target, out);
}

TEST(Dlist, EveryNodeOfARandomTreeIsFoundAgainByItsLocation) {
    std::mt19937 rng(7);
    for (int round = 0; round < 10; ++round) {
        dlist* t = dlist_new("t");
        dlist* x = dlist_new("x"); // cross links shift ring positions
        std::vector<node*> nodes{t->root};
        for (int i = 0; i < 60; ++i) {
            t->current = nodes[rng() % nodes.size()];
            // The modulus allows every position from 0 to link_count, so links go in at the start,
            // between others and at the end.
            node_set_link_pos(t->current, static_cast<int>(rng() % (t->current->link_count + 1)));
            if (rng() % 4 == 0) {
                // x stays at its root, so each cross link ends there. No node is added, so the
                // list of nodes stays valid and needn't be collected again.
                ASSERT_EQ(dlist_link(t, x, static_cast<int>(rng() % 2)), 1);
                continue;
            }
            ASSERT_EQ(dlist_add(t, nullptr, static_cast<int>(rng() % 2)), 1);
            nodes.clear();
            collect(t->root, nodes);
        }
        dlist_goto_root(t);
        ASSERT_EQ(dlist_count_nodes(t), static_cast<int>(nodes.size()));
        for (node* n : nodes) {
            t->current = n;
            int32_t* loc = dlist_get_location(t);
            ASSERT_NE(loc, nullptr);
            // A node at depth d has d + 1 pairs, so the -1 comes at index 2d + 2: at depth 2 that
            // is index 6. The last pair has position 0, since no further link is followed.
            EXPECT_EQ(loc[2 * n->depth + 2], -1);
            EXPECT_EQ(loc[2 * n->depth + 1], 0);
            // Leaves the node first, so that only the location can lead back to it.
            dlist_goto_root(t);
            EXPECT_EQ(dlist_set_branch_pos(t, loc), 1);
            EXPECT_EQ(t->current, n);
            std::free(loc);
        }
        dlist_free(t);
        // The cross links went with t; x's root ring must be empty again.
        EXPECT_EQ(x->root->link_count, 0);
        dlist_free(x);
    }
}

TEST(Dlist, FollowLinkSelectsThePathAndTheLinkBack) {
    dlist* words = dlist_new("words");
    dlist* syl = dlist_new("syllables");
    add_children(syl, 2);
    dlist_set_link_pos(syl, 2);
    dlist_goto_child(syl);
    add_children(syl, 1);
    // Link 1 leads to the parent, so the only child is at position 2.
    dlist_set_link_pos(syl, 2);
    dlist_goto_child(syl); // a grandchild of the syllable root
    node* target = syl->current;
    add_children(words, 1);
    dlist_set_link_pos(words, 1);
    dlist_goto_child(words);
    // Joins the current nodes of both trees, so syl had to stand on the target by now.
    ASSERT_EQ(dlist_link(words, syl, 1), 1);
    node* word = words->current;
    // Moves syl off the target, so that following the link has to bring it back.
    dlist_goto_root(syl);
    dlist_set_link_pos(words, 1); // on the cross link (inserted first)
    ASSERT_EQ(node_link_target(word), target);
    // The second tree supplies the link under its cursor; the first is the one that moves.
    ASSERT_EQ(dlist_follow_link(syl, words), 1);
    EXPECT_EQ(syl->current, target);
    EXPECT_EQ(node_link_target(target), word);
    // The cursors of the nodes above are set as well: each selects the link down towards the
    // target, so the path can be walked again from the root.
    EXPECT_EQ(node_link_target(syl->root), target->parent);
    EXPECT_EQ(node_link_target(target->parent), target);
    EXPECT_EQ(dlist_count_links_to(syl, words), 1);
    // Counts only the links to the given tree, from 1. With one such link 2 is refused, while 0 is
    // accepted and selects none.
    EXPECT_EQ(dlist_get_link_pos_to(syl, words), 1);
    EXPECT_EQ(dlist_set_link_pos_to(syl, words, 2), 0);
    EXPECT_EQ(dlist_set_link_pos_to(syl, words, 0), 1);
    EXPECT_EQ(dlist_get_link_pos_to(syl, words), 0);
    EXPECT_EQ(dlist_follow_link(words, words), 0); // a target of another tree
    dlist_free(words);
    dlist_free(syl);
}

TEST(Dlist, MoveBranchCarriesChildrenAndThirdTreeLinks) {
    dlist* a = dlist_new("a");
    dlist* b = dlist_new("b");
    dlist* c = dlist_new("c");
    add_children(b, 1);
    dlist_set_link_pos(b, 1);
    dlist_goto_child(b); // destination parent at depth 1
    node* dest = b->current;
    add_children(a, 2);
    dlist_set_link_pos(a, 1);
    dlist_goto_child(a);
    node* n = a->current;
    add_children(a, 2);
    dlist_link(a, c, 1); // cross link into a third tree: survives
    dlist_link(a, b, 1); // link into the destination: removed by the move
    EXPECT_EQ(dlist_count_links_to(b, a), 1);
    // The destination comes first, then the source; the branch lands under b's current node. The
    // source's current node falls back to the parent of the moved one.
    ASSERT_EQ(dlist_move_branch(b, 1, a, 1), 1);
    EXPECT_EQ(a->current, a->root);
    EXPECT_EQ(dlist_count_nodes(a), 2);
    // Counted from dest, b's current node: dest, the moved node and its two children. The root of
    // b is not among them.
    EXPECT_EQ(dlist_count_nodes(b), 4);
    EXPECT_EQ(b->current, dest);
    EXPECT_EQ(dlist_count_links_to(b, a), 0);
    EXPECT_EQ(n->owner, b);
    // The depth is recomputed for the new place: dest is at 1, so the branch starts at 2 and its
    // children, checked below, are at 3.
    EXPECT_EQ(n->depth, 2);
    EXPECT_EQ(n->parent, dest);
    b->current = n;
    EXPECT_EQ(dlist_count_links_to(b, c), 1);
    EXPECT_EQ(dlist_count_links_to(b, b), 2); // its two children
    EXPECT_EQ(c->root->link_count, 1);
    // Picks out the moved children: the owner test drops the link into c, and the comparison with
    // dest drops the link to the parent.
    for (xlink* l = n->ring->next; l != n->ring; l = l->next)
        if (l->target->owner == b && l->target != dest) {
            EXPECT_EQ(l->target->depth, 3);
        }
    int32_t* loc = dlist_get_location(b);
    dlist_goto_root(b);
    EXPECT_EQ(dlist_set_branch_pos(b, loc), 1);
    EXPECT_EQ(b->current, n);
    std::free(loc);
    dlist_goto_root(a);
    EXPECT_EQ(dlist_move_branch(b, 1, a, 1), 0); // a root is refused
    dlist_free(a);
    dlist_free(b);
    // The cross link lived on in b after the move, so freeing b must take it out of c's ring.
    EXPECT_EQ(c->root->link_count, 0);
    dlist_free(c);
}

TEST(Dlist, NullTreeDoesNothing) {
    // A null tree gives 0 or null from each of these calls, so callers needn't test for it first.
    EXPECT_EQ(dlist_add(nullptr, nullptr, 1), 0);
    EXPECT_EQ(dlist_get_data(nullptr), nullptr);
    EXPECT_EQ(dlist_count_nodes(nullptr), 0);
    EXPECT_EQ(dlist_free(nullptr), 0);
}

} // namespace
