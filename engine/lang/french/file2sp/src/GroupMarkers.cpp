// The group closes of the marker stage: each breath group's label (rule
// number + 1, + 100 when merged, 0 at the sentence end) becomes a prosodic
// category, a pause code and a mark in group_marks, by the label classes
// of Sets records 42 to 65 (variant 0: 33 to 56). Called by
// AssignProsodicMarkers before the words are walked.
#include "file2sp/BreathGroups.h"
#include "file2sp/F2sTables.h"
#include "file2sp/GroupingRules.h"
#include "file2sp/Markers.h"

namespace f2s {
namespace {

// Labels above kR are passed over on the way to the next close; those at or below it close a
// group.
constexpr int kR = kGroupingRuleCount;
constexpr int kWeakClose = 344; // the next group's boundary becomes a weak close

// Label class record k (variant-1 number).
bool InClass(const MarkerRun& r, int k, int label) {
    return InSet(label, r.variant ? k : k - 9);
}

// Codes 2, 58, 59, 60 by records 62 to 65, else the code as it is.
int StrongCode(const MarkerRun& r, int v, int code) {
    // The records are tried in order and the first match wins. ClassB passes the label itself;
    // PassedOver passes the label less 100 and adds 100 to the result.
    if (InClass(r, 62, v)) return 2;
    if (InClass(r, 63, v)) return 58;
    if (InClass(r, 64, v)) return 59;
    if (InClass(r, 65, v)) return 60;
    return code;
}

struct Walk {
    MarkerRun& r;
    int G;
    // Counts the closes that took ClassC's general path; the first of them is treated differently
    // in a continuation.
    int x = 0;
    // Set inside a run of 32 labels, so that the last of the run is still handled as part of it.
    // The other classes clear it.
    bool u = false;
    // Stays false until a group before the last one closes; at the end, false lets
    // GroupBoundaryMarkers try to split the sentence.
    bool marked = false;
    int& code(int g) { return r.group(g).code; }
    uint8_t& pause(int g) { return r.group(g).pause; }
    // Only a passed-over group is changed, as one with a closing label gets its own turn. The last
    // group is left alone.
    void NextWeak(int j) {
        if (j + 1 < G && code(j + 1) > kR) code(j + 1) = kWeakClose;
    }

    void ClassA(int j, int start) {
        // The original label is kept because code(j) is overwritten below while the tests still
        // need it.
        const int c = code(j);
        u = false;
        if (c == 1 && j > 1) {
            // gp keeps the strongest boundary before this close only if the stretch has at least
            // 16 syllables and the label is in record 42; otherwise it is -1.
            r.gp = StrongestBoundary(start, j - 1, r.c);
            if (r.Syl(r.first(start), r.last(j)) < 16 || !InClass(r, 42, code(r.gp))) r.gp = -1;
        }
        if (r.Q && c == 3) {
            code(j) = 17, pause(j) = 9;
            r.mark_a = true;
            return;
        }
        if (r.Q && c == 2) {
            code(j) = 57, pause(j) = 1;
        } else if (c == 14) {
            code(j) = 57, pause(j) = 10;
        } else if (j + 1 < G && c < 25 && InClass(r, 59, code(j + 1)) &&
                   (j + 2 == G || c == 13 || (j + 2 < G && code(j + 2) < 25))) {
            code(j) = 1, pause(j) = 9;
            code(j + 1) = kWeakClose;
        } else if (InClass(r, 47, c)) {
            code(j) = 1, pause(j) = 2;
        } else if (InClass(r, 48, c)) {
            code(j) = 1, pause(j) = 3;
        } else if (InClass(r, 49, c)) {
            code(j) = 1, pause(j) = 4;
        }
        // Codes 17 and 57 keep the pause given above, and once mark_a is set later groups of this
        // class skip the length rules too.
        if (r.mark_a || code(j) == 57) return;
        // a is the group's own length, b the distance to the next close. With a = 6, b = 3 gives
        // pause 13 and b = 9 gives 4; with b = 9, a = 12 gives 4 and a = 20 gives 3.
        const int a = GroupSyllables(r, j), b = SyllablesToPause(r, j, 0);
        if (c == 13 && j + 1 == G && b < 15) {
            code(j) = 44, pause(j) = 12;
        } else if (a < 10) {
            if (j == 0 && G > 1) code(0) = 44;
            if (a < 3) pause(j) = 12;
            else if (b >= 2 && b <= 4) pause(j) = 13;
            else if (b < 7) pause(j) = 5;
            else if (b < 12) pause(j) = 4;
        } else if (b < 10) {
            pause(j) = a < 16 ? 4 : 3;
        }
    }

    // Starts from pause 6 and adjusts it for short groups: 8 for 7 to 9 syllables, 9 for 5 or 6,
    // and 10 below that if s2 is under 5. Label 151 has its own pair, 13 or 12.
    void ClassB(int j) {
        const int c = code(j);
        pause(j) = 6;
        u = false;
        code(j) = StrongCode(r, c, c);
        const int a = GroupSyllables(r, j), b = SyllablesToPause(r, j, 0);
        if (a < 10) {
            if (c == 151) pause(j) = a > 4 ? 13 : 12;
            else if (a >= 7) pause(j) = 8;
            else if (a >= 5) pause(j) = 9;
            else if (r.s2 < 5) pause(j) = 10;
        } else if (b < 10) {
            pause(j) = a < 16 ? 7 : 6;
        }
    }

    void ClassC(int j) {
        const int c = code(j);
        if (r.Q && c == 105) {
            code(j) = 30, pause(j) = 12;
            return;
        }
        switch (c) {
        case 83: code(j) = 37, pause(j) = 13; return;
        case 77: case 78: code(j) = 11; return;
        case 40: code(j) = 7, pause(j) = 3; return;
        case 28: case 29:
            code(j) = 44, pause(j) = 12;
            NextWeak(j);
            return;
        case 39:
            code(j) = 7, pause(j) = 12;
            if (j + 1 < G && code(j + 1) > kR) code(j + 1) -= 100;
            return;
        case 32: {
            // A lone 32 becomes 8. In a run, each group is coded by how many 32s remain from it
            // on: a run of three gives 73, 72, 71, the first two with pause 5 and the last with
            // 11.
            if (!u && (j + 1 == G || code(j + 1) != 32)) {
                code(j) = 8;
            } else {
                u = true;
                int k = 0;
                while (j + k < G && code(j + k) == 32)
                    ++k;
                if (k > 5) code(j) = 7, pause(j) = 9;
                else if (k == 5) code(j) = 9, pause(j) = 5;
                else if (k == 4) code(j) = 72, pause(j) = 5;
                else if (k == 1) code(j) = 71, pause(j) = 11;
                else code(j) = 70 + k, pause(j) = 5;
            }
            NextWeak(j);
            return;
        }
        case 31:
            code(j) = 9, pause(j) = 9;
            NextWeak(j);
            return;
        default: break;
        }
        code(j) = 7;
        ++x;
        u = false;
        int from = 0;
        for (int k = 50; k <= 54; ++k)
            if (InClass(r, k, c)) {
                static constexpr uint8_t kPause[] = {4, 5, 6, 8, 9};
                // Records 50 to 54 give pauses 4, 5, 6, 8 and 9; the first record that holds the
                // label decides.
                pause(j) = kPause[k - 50];
                from = k;
                break;
            }
        if (r.continuation && from != 0) {
            if (from == 53) {
                if (x == 1) code(j) = 9;
                else pause(j) = 10;
            } else if (x == 1) {
                code(j) = 9;
            }
        }
        if (pause(j) == 3) return;
        const int a = GroupSyllables(r, j), b = SyllablesToPause(r, j, 0);
        const bool short_pair = r.s2 >= 1 && r.s2 <= 11;
        // A pause of 0 makes GroupSyllables count this group together with the next one.
        if (r.Q && short_pair) pause(j) = 0;
        else if (short_pair && pause(j) != 10) pause(j) = 12;
        else if (!(a > 8 && b > 8)) pause(j) = 12;
    }

    // Code 38 with pause 10 is the middle case. Short surroundings give pause 12 with code 44, or
    // 57 on the first group; long ones give pause 9. In a continuation the '-' replaces the '+'
    // set by the caller.
    void ClassD(int j) {
        code(j) = 38;
        u = false;
        pause(j) = 10;
        const int a = GroupSyllables(r, j), b = SyllablesToPause(r, j, 0);
        if (a < 9 || (r.s2 >= 1 && r.s2 <= 11) || b < 9) {
            pause(j) = 12;
            code(j) = j == 0 && G > 1 ? 57 : 44;
        } else if (b >= 16 || a > 15) {
            pause(j) = 9;
        }
        if (r.continuation) r.group(j).mark = '-';
    }

    // The groups start..j-1 passed over in step 1, last first.
    void PassedOver(int start, int j) {
        if (j - 1 < start) return;
        const int closing = j - 1;
        // ref holds the label from before the rewrite, since the loop below compares labels while
        // the codes are being replaced.
        int ref = code(closing);
        const int v = code(closing) - 100;
        GroupMark& last = r.group(closing);
        if (r.Q && v == 105) {
            last.code = 30, last.pause = last.pause == 14 ? 0 : 12, last.mark = '+';
        } else if (v == 155) {
            last.code = 7, last.pause = 11;
        } else if (InClass(r, 44, v)) {
            last.mark = '+';
            last.code = StrongCode(r, v, last.code) + 100;
            if (v == 151) {
                const int n = SyllablesToPause(r, closing, 0);
                if (n >= 2 && n <= 4) last.code = 27;
            }
        } else if (j == G && !r.continuation) {
            last.code = 7, last.mark = '+';
        } else {
            last.code = 8, last.mark = '-';
        }
        // Goes backwards because each choice reads the finished code of the group after it.
        for (int k = j - 2; k >= start; --k) {
            GroupMark& gm = r.group(k);
            if (r.Q && gm.code == 205) {
                gm.code = 30, gm.pause = gm.pause == 14 ? 0 : 12, gm.mark = '+';
            } else if (gm.code == 255) {
                gm.code = 7, gm.pause = 11;
            } else if (!InClass(r, 59, gm.code)) {
                const int before = gm.code;
                // A label lower than ref gives 8, or 7 at the end of a sentence that does not
                // continue. Otherwise the code alternates with its neighbour. Before an inner
                // close with ref 220, and outside record 59, labels 240, 230, 210 are read from
                // the right: 210 gives 8, 230 gives 7 and 240 gives 8.
                if (gm.code < ref) {
                    if (j == G && !r.continuation) gm.code = 7, gm.mark = '+';
                    else gm.code = 8, gm.mark = '-';
                } else if (code(k + 1) == 7 || code(k + 1) == 9) {
                    gm.code = 8, gm.mark = '-';
                } else {
                    gm.code = 7, gm.mark = '+';
                }
                ref = before;
            } else {
                const int w = gm.code - 100;
                gm.code = StrongCode(r, w, gm.code) + 100;
                gm.mark = '+';
                if (w == 151) {
                    const int n = SyllablesToPause(r, k, 0);
                    if (n >= 2 && n <= 4) gm.code = 27;
                }
            }
        }
    }
};

} // namespace

// If the group before has pause 0, its words are counted in, as nothing separates the two; only
// one group back is considered.
int GroupSyllables(MarkerRun& r, int g) {
    const int from = g > 0 && r.group(g - 1).pause == 0 ? r.first(g - 1) : r.first(g);
    return r.Syl(from, r.last(g));
}

// Counts from the group after g through the next closing label (mode 0) or the next nonzero pause
// (other modes); after the last group it is 0. Reaching the last group takes one off. A total
// above 15 is replaced by the next group's own length, so 9 + 8 before an inner close gives 9.
int SyllablesToPause(MarkerRun& r, int g, int mode) {
    const int G = r.c->breath_last;
    if (g + 1 > G) return 0;
    int j = g + 1;
    while (j < G && (mode == 0 ? r.group(j).code > kR : r.group(j).pause == 0))
        ++j;
    int n = r.Syl(r.first(g + 1), r.last(j));
    if (j == G) --n;
    return n > 15 ? r.Syl(r.first(g + 1), r.last(g + 1)) : n;
}

void GroupBoundaryMarkers(MarkerRun& r) {
    Walk k{r, r.c->breath_last < kMaxWords ? r.c->breath_last : kMaxWords - 1};
    const int G = k.G;
    r.gp = -1;
    int start = 0;
    // A restart lowers one merged label below the rule count, so it
    // happens at most once per group.
    for (int rounds = 0; start <= G && rounds < 4 * kMaxWords; ++rounds) {
        int j = start;
        // Skips ahead to the next closing label; the skip ends at group 40 at the latest.
        if (k.code(j) > kR)
            while (j < G && j <= 39 && k.code(j) > kR)
                ++j;
        if (j == G) {
            k.x = 0;
            r.group(G).mark = r.continuation || r.Q ? '+' : '.';
            // No inner group has closed, so a sentence of more than 15 syllables is split at its
            // strongest boundary, if that lies more than 6 syllables in. Nothing has been
            // rewritten yet, which is why the walk can restart from 0.
            if (G > 0 && !k.marked) {
                const int m = StrongestBoundary(0, G - 1, r.c);
                if (r.Syl(0, r.W - 1) > 15 && (!r.continuation || InClass(r, 42, k.code(m))) &&
                    r.Syl(0, r.last(m)) > 6 && k.code(m) < 250) {
                    k.code(m) -= 100;
                    // The stored boundary is lowered along with the code, so the two stay in step.
                    r.c->breath_groups[m].boundary -= 100;
                    start = 0;
                    r.gp = -1;
                    continue;
                }
                r.gp = -1;
            }
        } else {
            k.marked = true;
            r.group(j).mark = '+';
            const int c = k.code(j);
            if (c == 0) k.code(j) = 1, k.pause(j) = 5;
            else if (InClass(r, 43, c)) k.ClassA(j, start);
            else if (InClass(r, 44, c)) k.ClassB(j);
            else if (InClass(r, 45, c)) k.ClassC(j);
            else if (InClass(r, 46, c)) k.ClassD(j);
        }
        k.PassedOver(start, j);
        // The class step has marked the next group as a weak close. It is finished here, with 8
        // syllables giving pause 12, 12 giving 9 and 20 giving 7, and ++j keeps the next stretch
        // from visiting it again.
        if (j + 1 < G && k.code(j + 1) == kWeakClose) {
            const int a = GroupSyllables(r, j + 1);
            k.code(j + 1) = 44;
            k.pause(j + 1) = a < 11 ? 12 : a < 16 ? 9 : 7;
            ++j;
        }
        start = j + 1;
    }
    // Last touches on the group before the final one, made once all codes and pauses are settled.
    if (G >= 1) {
        if (k.code(G - 1) == 7 && k.pause(G - 1) != 0 && k.pause(G - 1) != 3 &&
            r.Syl(r.first(G), r.last(G)) < 10)
            k.code(G - 1) = 68;
        if (!k.marked && k.pause(G - 1) != 0) k.pause(G - 1) = 12;
    }
}

} // namespace f2s
