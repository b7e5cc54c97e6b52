// The cluster and affix tables (see LetterClusters.h).
#include "LetterClusters.h"

namespace germanwords {

// Holds two fixed tables: one reads a word letter group by letter group, the other lists the
// endings, linking elements and prefixes that join entries into longer words. Both are handed out
// by constant reference and do not change once built, so the order of calls does not matter. Each
// row is a set of string literals, with forms written as codes that can be strung together. The
// tables do not choose between overlapping rows: "sch" can also be cut into "s" and "ch", and that
// choice is left to whoever reads them.
const std::vector<Cluster>& LetterClusters() {
    // Built on the first call and kept until the program ends, so the reference and the literals
    // stay valid. A hex escape swallows every hex digit after it: "h" and "u" may follow an umlaut
    // byte directly, but a letter from "a" to "f" would need the literal split in two. "er", "en"
    // and "el" start with a vowel yet have no stressed form, so they need the null test too. "en"
    // gives the same codes as "e" then "n", while "er" differs from "e" then "r".
    static const std::vector<Cluster> c = {
        // vowels
        {"a", "^A.\"", "A.\""}, {"aa", "^a.\"", "a.\""}, {"ah", "^a.\"", "a.\""},
        {"ai", "^AI\"", "AI\""}, {"ay", "^AI\"", "AI\""}, {"au", "^AU\"", "AU\""},
        {"\x84", "^E.\"", "E.\""}, {"\x84h", "^ae\"", "ae\""}, {"\x84u", "^OY\"", "OY\""},
        {"e", "^E.\"", "@.\""}, {"ee", "^e.\"", "e.\""}, {"eh", "^e.\"", "e.\""},
        {"ei", "^AI\"", "AI\""}, {"ey", "^AI\"", "AI\""}, {"eu", "^OY\"", "OY\""},
        {"i", "^I.\"", "I.\""}, {"ie", "^i.\"", "i.\""}, {"ieh", "^i.\"", "i.\""},
        {"ih", "^i.\"", "i.\""}, {"o", "^O.\"", "O.\""}, {"oo", "^o.\"", "o.\""},
        {"oh", "^o.\"", "o.\""}, {"oi", "^OY\"", "OY\""}, {"\x94", "^OE\"", "OE\""},
        {"\x94h", "^oe\"", "oe\""}, {"u", "^U.\"", "U.\""}, {"uh", "^u.\"", "u.\""},
        {"\x81", "^Y.\"", "Y.\""}, {"\x81h", "^y.\"", "y.\""}, {"y", "^Y.\"", "Y.\""},
        // unstressed endings read as one group
        {"er", nullptr, "AR\""}, {"en", nullptr, "@.\"n.\""}, {"el", nullptr, "@.\"l.\""},
        // consonants
        {"b", nullptr, "b.\""}, {"bb", nullptr, "b.\""}, {"c", nullptr, "k.\""},
        {"ch", nullptr, "ch\""}, {"chs", nullptr, "k.\"s.\""}, {"ck", nullptr, "k.\""},
        {"d", nullptr, "d.\""}, {"dd", nullptr, "d.\""}, {"dt", nullptr, "t.\""},
        {"f", nullptr, "f.\""}, {"ff", nullptr, "f.\""}, {"g", nullptr, "g.\""},
        {"gg", nullptr, "g.\""}, {"h", nullptr, "h.\""}, {"j", nullptr, "j.\""},
        {"k", nullptr, "k.\""}, {"l", nullptr, "l.\""}, {"ll", nullptr, "l.\""},
        {"m", nullptr, "m.\""}, {"mm", nullptr, "m.\""}, {"n", nullptr, "n.\""},
        {"nn", nullptr, "n.\""}, {"ng", nullptr, "ng\""}, {"nk", nullptr, "ng\"k.\""},
        {"p", nullptr, "p.\""}, {"pp", nullptr, "p.\""}, {"ph", nullptr, "f.\""},
        {"pf", nullptr, "pf\""}, {"qu", nullptr, "k.\"v.\""}, {"r", nullptr, "r.\""},
        {"rr", nullptr, "r.\""}, {"s", nullptr, "s.\""}, {"ss", nullptr, "s.\""},
        {"sch", nullptr, "sh\""}, {"t", nullptr, "t.\""}, {"tt", nullptr, "t.\""},
        {"th", nullptr, "t.\""}, {"tz", nullptr, "ts\""}, {"tsch", nullptr, "t.\"sh\""},
        {"v", nullptr, "f.\""}, {"w", nullptr, "v.\""}, {"x", nullptr, "k.\"s.\""},
        {"z", nullptr, "ts\""}, {"zz", nullptr, "ts\""}, {"\xE1", nullptr, "s.\""},
    };
    return c;
}

// The key alone does not identify a row. "er" stands here as an ending and a linking element with
// one form, and as a prefix with another, so category and key belong together.
const std::vector<Affix>& Affixes() {
    // Longer endings are listed whole even where they equal two shorter ones: the form of "ungen"
    // is that of "ung" followed by that of "en".
    static const std::vector<Affix> a = {
        // endings of inflection and common derivation
        {"S", "e", "@.\""}, {"S", "en", "@.\"n.\""}, {"S", "n", "n.\""}, {"S", "er", "AR\""},
        {"S", "ern", "R.\"n.\""}, {"S", "es", "@.\"s.\""}, {"S", "s", "s.\""}, {"S", "em", "@.\"m.\""},
        {"S", "ens", "@.\"n.\"s.\""}, {"S", "st", "s.\"t.\""}, {"S", "est", "@.\"s.\"t.\""},
        {"S", "t", "t.\""}, {"S", "et", "@.\"t.\""}, {"S", "te", "t.\"@.\""},
        {"S", "ten", "t.\"@.\"n.\""}, {"S", "test", "t.\"@.\"s.\"t.\""}, {"S", "tet", "t.\"@.\"t.\""},
        {"S", "end", "@.\"n.\"t.\""}, {"S", "ung", "U.\"ng\""}, {"S", "ungen", "U.\"ng\"@.\"n.\""},
        {"S", "lich", "l.\"I.\"ch\""}, {"S", "keit", "k.\"AI\"t.\""}, {"S", "heit", "h.\"AI\"t.\""},
        {"S", "chen", "ch\"@.\"n.\""}, {"S", "in", "I.\"n.\""}, {"S", "innen", "I.\"n.\"@.\"n.\""},
        // of ordinals (zwanzigste, hundertstens)
        {"S", "ste", "s.\"t.\"@.\""}, {"S", "sten", "s.\"t.\"@.\"n.\""},
        {"S", "ster", "s.\"t.\"AR\""}, {"S", "stes", "s.\"t.\"@.\"s.\""},
        {"S", "stens", "s.\"t.\"@.\"n.\"s.\""},
        {"S", "ter", "t.\"AR\""}, {"S", "tes", "t.\"@.\"s.\""}, {"S", "tens", "t.\"@.\"n.\"s.\""},
        // linking elements of compounds
        {"L", "s", "s.\""}, {"L", "es", "@.\"s.\""}, {"L", "n", "n.\""}, {"L", "en", "@.\"n.\""},
        {"L", "er", "AR\""}, {"L", "e", "@.\""},
        // unstressed prefixes
        {"PX", "ge", "g.\"@.\""}, {"PX", "be", "b.\"@.\""}, {"PX", "ver", "f.\"E.\"AR\""},
        {"PX", "zer", "ts\"E.\"AR\""}, {"PX", "ent", "HE\"n.\"t.\""}, {"PX", "emp", "HE\"m.\"p.\""},
        {"PX", "er", "HE\"AR\""}, {"PX", "un", "^HU\"n.\""}, {"PX", "miss", "m.\"I.\"s.\""},
    };
    return a;
}

} // namespace germanwords
