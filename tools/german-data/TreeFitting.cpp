// Best-first tree growth (see TreeFitting.h).
#include "TreeFitting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace germanwords {

namespace {

// Grows a binary tree over sample indices and writes it out as a table of integers. Both fits give
// Grower a callback that adds one sample to a row of sums, so one histogram search serves class
// counts and regression sums alike. Grower keeps splitting the open leaf with the highest gain
// until the asked number of inner nodes is reached, and pads when no leaf can be split. The nodes
// are then numbered in post-order, which puts the root last, where both walks start.
constexpr int kBins = 65; // values -1 to 63
constexpr int kOffset = 1;

int Bin(int32_t v) {
    // -1 lands in bin 0 and 63 in bin 64. Thresholds found by the search lie in -1 to 62, so a
    // value clamped here still goes to the same side when split() compares it raw.
    return std::clamp(v + kOffset, 0, kBins - 1);
}

// Sufficient statistics: [n, then per kind]; impurity from them.
struct Stats {
    bool classes; // Gini over counts, else squared error over sums
    size_t width; // 1 + classes, or 1 + outputs + 1 (sum of squares)
};

// Both kinds grow with the sample count, so a gain is the parent's value less the two children's,
// without weights. Class counts 3 and 1 give 4 - 10/4 = 1.5; values 1 and 3 of a single output
// give 10 - 16/2 = 2.
double Impurity(const Stats& k, const double* s) {
    const double n = s[0];
    if (n <= 0) return 0;
    if (k.classes) {
        double q = 0;
        for (size_t c = 1; c < k.width; ++c) q += s[c] * s[c];
        return n - q / n;
    }
    double q = 0;
    for (size_t c = 1; c + 1 < k.width; ++c) q += s[c] * s[c];
    return s[k.width - 1] - q / n;
}

// A node is a leaf while left is -1. Its stats outlive its samples, which split() hands on to the
// children.
struct Node {
    std::vector<uint32_t> samples;
    std::vector<double> stats;
    int feature = -1;
    int32_t threshold = 0;
    double gain = -1;
    int left = -1, right = -1;
};

// Keeps a reference to the data, which must outlive it. grow() moves the nodes out, so one Grower
// grows one tree.
class Grower {
  public:
    Grower(const TreeData& d, const Stats& k, std::function<void(uint32_t, double*)> add, size_t minLeaf)
        : d_(d), k_(k), add_(std::move(add)), minLeaf_(minLeaf) {}

    std::vector<Node> grow(size_t inner, size_t* padding) {
        Node root;
        root.samples.resize(d_.x.size());
        for (uint32_t i = 0; i < root.samples.size(); ++i) root.samples[i] = i;
        nodes_.push_back(std::move(root));
        finish(0);
        // The heap holds indices, which stay valid when nodes_ reallocates. A node's gain must not
        // change while it is queued; finish() sets it before the push.
        auto worse = [&](int a, int b) { return nodes_[static_cast<size_t>(a)].gain < nodes_[static_cast<size_t>(b)].gain; };
        std::priority_queue<int, std::vector<int>, decltype(worse)> open(worse);
        open.push(0);
        size_t splits = 0, pad = 0;
        // Each split turns one leaf into an inner node with two leaves, so the tree ends with
        // exactly 2 x inner + 1 nodes.
        while (splits < inner) {
            int best = -1;
            while (!open.empty()) {
                const int top = open.top();
                open.pop();
                if (nodes_[static_cast<size_t>(top)].feature >= 0) {
                    best = top;
                    break;
                }
            }
            if (best < 0) {
                // nothing to learn any more: a split that passes everything on
                best = padLeaf();
                ++pad;
            }
            split(best);
            ++splits;
            open.push(nodes_[static_cast<size_t>(best)].left);
            open.push(nodes_[static_cast<size_t>(best)].right);
        }
        if (padding) *padding = pad;
        return std::move(nodes_);
    }

  private:
    void finish(size_t at) {
        Node& n = nodes_[at];
        n.stats.assign(k_.width, 0);
        for (uint32_t i : n.samples) add_(i, n.stats.data());
        n.feature = -1;
        n.gain = -1;
        if (n.samples.size() < 2 * minLeaf_) return;
        const double parent = Impurity(k_, n.stats.data());
        if (parent <= 1e-9) return;
        // One pass over the samples per feature fills a row of sums for each bin; the thresholds
        // are then compared by running sums alone.
        std::vector<double> hist(static_cast<size_t>(kBins) * k_.width);
        std::vector<double> left(k_.width), right(k_.width);
        for (size_t f = 0; f < d_.features; ++f) {
            std::fill(hist.begin(), hist.end(), 0.0);
            for (uint32_t i : n.samples) add_(i, &hist[static_cast<size_t>(Bin(d_.x[i][f])) * k_.width]);
            std::fill(left.begin(), left.end(), 0.0);
            // The last bin never joins the left side, since that would leave nothing on the right.
            for (int b = 0; b + 1 < kBins; ++b) {
                const double* h = &hist[static_cast<size_t>(b) * k_.width];
                // An empty bin would only repeat the split before it.
                if (h[0] == 0) continue;
                for (size_t c = 0; c < k_.width; ++c) left[c] += h[c];
                if (left[0] < static_cast<double>(minLeaf_)) continue;
                for (size_t c = 0; c < k_.width; ++c) right[c] = n.stats[c] - left[c];
                // The right side only shrinks as b grows, so no later threshold of this feature
                // can pass either.
                if (right[0] < static_cast<double>(minLeaf_)) break;
                const double gain = parent - Impurity(k_, left.data()) - Impurity(k_, right.data());
                // The gain starts at -1, so a split that gains nothing is still taken when both
                // sides are large enough. The margin leaves ties with the earlier feature and the
                // lower threshold.
                if (gain > n.gain + 1e-9) {
                    n.gain = gain;
                    n.feature = static_cast<int>(f);
                    // Bin b holds the value b - 1, and bins 0 to b went left: b = 8 gives
                    // threshold 7, so 7 goes left and 8 right.
                    n.threshold = b - kOffset;
                }
            }
        }
    }

    void split(int at) {
        Node& n0 = nodes_[static_cast<size_t>(at)];
        Node l, r;
        for (uint32_t i : n0.samples) (d_.x[i][n0.feature] > n0.threshold ? r : l).samples.push_back(i);
        // From here the node is reached by index, because the push_backs below may move nodes_ and
        // leave n0 dangling.
        nodes_[static_cast<size_t>(at)].samples.clear();
        nodes_[static_cast<size_t>(at)].samples.shrink_to_fit();
        const int li = static_cast<int>(nodes_.size());
        nodes_.push_back(std::move(l));
        nodes_.push_back(std::move(r));
        nodes_[static_cast<size_t>(at)].left = li;
        nodes_[static_cast<size_t>(at)].right = li + 1;
        finish(static_cast<size_t>(li));
        finish(static_cast<size_t>(li + 1));
    }

    // The largest leaf, tested on a value no sample passes.
    int padLeaf() {
        int best = -1;
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].left < 0 && (best < 0 || nodes_[i].stats[0] > nodes_[static_cast<size_t>(best)].stats[0]))
                best = static_cast<int>(i);
        nodes_[static_cast<size_t>(best)].feature = 0;
        // Feature values end at 63, so every sample goes left and the right leaf stays empty. The
        // left child holds the same samples and again finds no split, so padding goes on until the
        // count is reached.
        nodes_[static_cast<size_t>(best)].threshold = kBins;
        return best;
    }

    const TreeData& d_;
    Stats k_;
    std::function<void(uint32_t, double*)> add_;
    size_t minLeaf_;
    std::vector<Node> nodes_;
};

// Inner nodes in post-order (children first, the root last).
void PostOrder(const std::vector<Node>& t, int at, std::vector<int>& order) {
    const Node& n = t[static_cast<size_t>(at)];
    if (n.left < 0) return;
    PostOrder(t, n.left, order);
    PostOrder(t, n.right, order);
    order.push_back(at);
}

void PostOrderAll(const std::vector<Node>& t, int at, std::vector<int>& order) {
    const Node& n = t[static_cast<size_t>(at)];
    if (n.left >= 0) {
        PostOrderAll(t, n.left, order);
        PostOrderAll(t, n.right, order);
    }
    order.push_back(at);
}

// s[0] is the sample count, so class c is at s[c + 1]: {5, 2, 3, 0} gives class 1. A tie goes to
// the lower class.
int Majority(const std::vector<double>& s) {
    int best = 0;
    for (size_t c = 1; c < s.size(); ++c)
        if (s[c] > s[static_cast<size_t>(best) + 1]) best = static_cast<int>(c) - 1;
    return best;
}

} // namespace

std::vector<std::array<int32_t, 6>> FitClassTree(const TreeData& d, const std::vector<int>& labels, int classes,
                                                 size_t inner, size_t minLeaf, size_t* padding) {
    const Stats k{true, 1 + static_cast<size_t>(classes)};
    Grower g(d, k, [&](uint32_t i, double* s) {
        s[0] += 1;
        // The label is an index into the sums, so it must lie in 0 to classes - 1.
        s[1 + static_cast<size_t>(labels[i])] += 1;
    }, minLeaf);
    const std::vector<Node> t = g.grow(inner, padding);
    std::vector<int> order;
    PostOrder(t, 0, order);
    // Leaves keep -1, as they get no row here; their class is written into the parent's row.
    std::vector<int> number(t.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) number[static_cast<size_t>(order[i])] = static_cast<int>(i);
    std::vector<std::array<int32_t, 6>> out;
    for (int at : order) {
        const Node& n = t[static_cast<size_t>(at)];
        const Node& l = t[static_cast<size_t>(n.left)];
        const Node& r = t[static_cast<size_t>(n.right)];
        // The empty side of a padding split has no counts of its own and takes the majority of its
        // parent.
        const int lc = l.stats[0] > 0 ? Majority(l.stats) : Majority(n.stats);
        const int rc = r.stats[0] > 0 ? Majority(r.stats) : Majority(n.stats);
        out.push_back({n.feature, n.threshold, l.left < 0 ? -1 : number[static_cast<size_t>(n.left)],
                       r.left < 0 ? -1 : number[static_cast<size_t>(n.right)], l.left < 0 ? lc : 0,
                       r.left < 0 ? rc : 0});
    }
    return out;
}

std::vector<std::vector<int32_t>> FitRegressionTree(const TreeData& d, const std::vector<std::vector<double>>& y,
                                                    size_t inner, size_t minLeaf, int lo, int hi,
                                                    size_t* padding) {
    const size_t outputs = y.empty() ? 1 : y[0].size();
    // The count, one sum per output, then the squares of all outputs in one sum: five outputs make
    // a width of 7.
    const Stats k{false, 2 + outputs};
    Grower g(d, k, [&](uint32_t i, double* s) {
        s[0] += 1;
        for (size_t c = 0; c < outputs; ++c) {
            s[1 + c] += y[i][c];
            s[1 + outputs] += y[i][c] * y[i][c];
        }
    }, minLeaf);
    const std::vector<Node> t = g.grow(inner, padding);
    std::vector<int> order;
    // Leaves get rows of their own in this layout, so they are numbered too.
    PostOrderAll(t, 0, order);
    std::vector<int> number(t.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) number[static_cast<size_t>(order[i])] = static_cast<int>(i);
    std::vector<std::vector<int32_t>> out;
    for (int at : order) {
        const Node& n = t[static_cast<size_t>(at)];
        std::vector<int32_t> row(4 + outputs, 0);
        if (n.left >= 0) {
            row[0] = n.feature;
            row[1] = n.threshold;
            row[2] = number[static_cast<size_t>(n.left)];
            row[3] = number[static_cast<size_t>(n.right)];
        } else {
            row[0] = -1;
            row[1] = 0;
            row[2] = row[3] = -1;
            // an empty leaf (a padding split's far side) takes its parent's values: none known here, lo..hi middle
            for (size_t c = 0; c < outputs; ++c) {
                // The midpoint is rounded like a mean: lo 0 and hi 5 give 2.5, written as 3.
                const double mean = n.stats[0] > 0 ? n.stats[1 + c] / n.stats[0] : (lo + hi) / 2.0;
                row[4 + c] = std::clamp(static_cast<int32_t>(std::lround(mean)), lo, hi);
            }
        }
        out.push_back(std::move(row));
    }
    return out;
}

int WalkClassTree(const std::vector<std::array<int32_t, 6>>& t, const int32_t* x) {
    size_t at = t.size() - 1;
    // In a fitted table each child's row comes before its parent's, so the walk ends by itself.
    // The bound stops a table whose links form a loop, which then gives class 0.
    for (size_t steps = 0; steps <= t.size(); ++steps) {
        const auto& n = t[at];
        const bool greater = x[n[0]] > n[1];
        const int32_t next = greater ? n[3] : n[2];
        if (next < 0) return greater ? n[5] : n[4];
        at = static_cast<size_t>(next);
    }
    return 0;
}

// Returns the leaf's whole row, with the values from index 4 on, as a reference into t, so t must
// outlive the result.
const std::vector<int32_t>& WalkRegressionTree(const std::vector<std::vector<int32_t>>& t, const int32_t* x) {
    size_t at = t.size() - 1;
    while (t[at][0] >= 0) at = static_cast<size_t>(x[t[at][0]] > t[at][1] ? t[at][3] : t[at][2]);
    return t[at];
}

} // namespace germanwords
