// The compiler of a voice's concatenation-rule file: the lexer over the
// logical lines of fgetuns, the four sections (EXTERNE_PHONEMES, GROUPES,
// PHONEMES, UNITES) and the expression builder. Called by the matcher when
// it loads a voice (ReadConcatRules); the first error ends the reading.
#include <cstdlib>
#include <cstring>

#include "appr/ApprRules.h"
#include "sycstd/SycStandard.h"
#include "syk/SycMessage.h"

// Turns the text of a rule file into the groups and rule trees of a ConcatRules. CompileRules
// prepares the phoneme table and a first group, then Compiler::Run reads the sections with one
// token of lookahead. Names are resolved while reading, so external phonemes and groups must be
// defined before a rule uses them. Rule gathers the tokens of a focus or context into a flat list,
// and Build makes the tree from it. Errors travel as a thrown RuleError_ up to CompileRules, which
// prints them; ReadConcatRules then discards the half-filled rule set.
#define SYC_SOURCE "waveform/APP/ApprRuleCompiler.cpp"

namespace {

// The position of a text is the code given to RuleError_, so the order must stay and new texts go
// at the end. Entry 0 is empty because code 0 means that a message was already printed.
constexpr const char* kErrors[] = {
    nullptr,
    "usage : regles <fichier descripteur> <fichier regles>",
    "Pb memoire non liberee",
    "Ouverture fichier regles (.rgl) impossible",
    "Caractere non reconnu",
    "Identificateur de groupe attendu",
    "Accolade ouvrante attendue",
    "Accolade fermante attendue",
    "Delimiteur de contexte '<' attendu",
    "Delimit. contexte '>' attendu ou ',' manquant ds contexte",
    "Identificateur d'objet attendu",
    "Operateur ':=' attendu dans le corps de la regle",
    "Nouvel objet attendu apres signe :=",
    "Parenthese ouvrante (infos prosodiques) attendue",
    "Valeur constante attendue dans les infos prosod.",
    "Parenthese fermante (infos prosodiques) attendue",
    "Virgule attendue",
    "Erreur dans l'expression du facteur de modif. prosod.",
    "SAUF est le seul autorise ici",
    "Separateur '|' ou ',' attendu dans le corps de l'objet",
    "Virgule attendue dans le corps du nouvel objet",
    "Operateur '+' ou '-' ou valeur constante attendue ds la refObjet",
    "Identificateur de groupe attendu apres SAUF",
    "Crochet ouvrant '[' attendu ds les infos pros.",
    "Crochet fermant ']' attendu ds les infos pros.",
    "Ouverture fichier descripteur (.DSC) impossible",
    "Identificateur de groupe/variable deja utilise",
    "Identificateur non defini",
    "Le groupe defini est vide",
    "Phonemes non trouves dans le fichier descripteur",
    "Le contexte est mal defini ou vide",
    "Objet apres genere est trop gros cf. FACTEUR_DILATATION",
    "Identificateur de variable deja utilise pour cette regle.",
    "Modification prosodique impossible avec variable globale.",
};

enum TokType { T_NAME, T_KEYWORD, T_NUMBER, T_OP, T_EOF };

// is() compares the text whatever the type, while op() demands an operator. ':=' and '||' consist
// of name characters, so they arrive as a keyword and a name and never satisfy op().
struct Tok {
    TokType type = T_EOF;
    std::string text;
    bool is(const char* s) const { return text == s; }
    bool op(char c) const { return type == T_OP && text.size() == 1 && text[0] == c; }
    bool ident() const { return type == T_NAME; }
};

// Digits are missing here because they may continue a name but not begin one. strchr also finds
// the closing zero of its list, so callers must rule out a zero byte first, as Next does.
bool NameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::strchr("#$&'/:=?@^_|~", c) != nullptr || (c >= 129 && c <= 154) ||
           (c >= 160 && c <= 165) || (c >= 192 && c <= 253);
}

// A dollar sign followed by digits alone: $1 and $12 are variables, while $ and $a are ordinary
// names.
bool IsVarRef(const std::string& s) {
    if (s.size() < 2 || s[0] != '$') return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

struct RuleError_ {
    int code;
};

// Recursive-descent reader. tok_ is the next unused token; a parsing method starts with its first
// token there and leaves the token after its construct. The file and the rule set are borrowed and
// must outlive the object.
class Compiler {
  public:
    Compiler(FILE* f, ConcatRules* r) : f_(f), r_(r) {}

    // Sections may be left out but must keep their order, since section only grows: once UNITES
    // was read, a second PHONEMES is an error. An empty file is valid and gives no rules.
    void Run() {
        int section = 0; // last section read: 1 externals, 2 groups, 3 phoneme rules, 4 unit rules
        Next();
        for (;;) {
            if (tok_.type == T_EOF) return;
            // Externals stops at the first token that is neither a name nor a comma, so a stray
            // token behind that section is reported as a bad identifier.
            if (tok_.type != T_KEYWORD) throw RuleError_{section == 1 ? 5 : 4};
            if (tok_.is("EXTERNE_PHONEMES") && section < 1) {
                section = 1;
                Next();
                Externals();
            } else if (tok_.is("GROUPES") && section < 2) {
                section = 2;
                Next();
                while (tok_.type != T_EOF && !tok_.is("PHONEMES") && !tok_.is("UNITES"))
                    Group();
            } else if (tok_.is("PHONEMES") && section < 3) {
                section = 3;
                Next();
                while (tok_.type != T_EOF && !tok_.is("UNITES"))
                    r_->phonemeRules.push_back(Rule(false));
            } else if (tok_.is("UNITES") && section < 4) {
                section = 4;
                Next();
                while (tok_.type != T_EOF)
                    r_->unitRules.push_back(Rule(true));
            } else {
                throw RuleError_{4};
            }
        }
    }

  private:
    // ---- lexer ----
    bool FillLine() {
        // Once the end was seen, the file is not read again, and further calls of Next keep giving
        // T_EOF.
        if (atEof_) return false;
        char* l = fgetuns(line_, sizeof line_, f_);
        if (l == nullptr) {
            atEof_ = true;
            return false;
        }
        cur_ = l;
        return true;
    }
    void SkipBlanks() {
        while (*cur_ == ' ' || *cur_ == '\t')
            ++cur_;
    }
    // Skips blanks and empty lines until a token starts. A token ends at the latest with its line.
    void Next() {
        for (;;) {
            if (cur_ != nullptr) SkipBlanks();
            if (cur_ != nullptr && *cur_ != '\0') break;
            if (!FillLine()) {
                tok_ = Tok{T_EOF, "EOF"};
                return;
            }
        }
        const unsigned char c = static_cast<unsigned char>(*cur_);
        const char* start = cur_;
        Tok t;
        if (NameStart(c)) {
            // Takes the longest run of name characters. Since '|', ':' and '=' are among them,
            // a||b without blanks is one single name; these operators need blanks around them.
            while (*cur_ && (NameStart(static_cast<unsigned char>(*cur_)) ||
                             (*cur_ >= '0' && *cur_ <= '9') || *cur_ == '.'))
                ++cur_;
            t.text.assign(start, cur_);
            static constexpr const char* kKeys[] = {"PHONEMES",         "UNITES", "GROUPES",
                                                    "EXTERNE_PHONEMES", ":=",     "SAUF"};
            t.type = T_NAME;
            for (const char* k : kKeys)
                if (t.text == k) t.type = T_KEYWORD;
        } else if ((c >= '0' && c <= '9') || c == '.') {
            // The form is not checked: 1.2.3 is one number token, of which strtof later uses 1.2.
            while ((*cur_ >= '0' && *cur_ <= '9') || *cur_ == '.')
                ++cur_;
            t.text.assign(start, cur_);
            t.type = T_NUMBER;
        } else if (std::strchr("%*+,-;()<>[]{}", c) != nullptr) {
            ++cur_;
            t.text.assign(start, cur_);
            t.type = T_OP;
        } else {
            throw RuleError_{4};
        }
        tok_ = t;
    }

    // ---- names ----
    int Phoneme(const std::string& name) const {
        // phonemeIndex looks at two characters only, so without the length test a longer name
        // would be taken for the phoneme it begins with.
        if (name.empty() || name.size() > 2) return -1;
        return r_->phonemeIndex(name.c_str());
    }
    int Group(const std::string& name) const {
        for (size_t g = 0; g < r_->groups.size(); ++g)
            if (r_->groups[g].name == name) return static_cast<int>(g);
        return -1;
    }

    // ---- sections ----
    void Externals() {
        // Commas between the names are optional.
        while (tok_.ident() || tok_.op(',')) {
            if (tok_.ident()) {
                if (r_->totalCount + 1 >= RULE_MAX_PHONEMES) {
                    SycMessage(SYC_ATTENTION, "Trop de phonemes : %d (max MAX_NBPHON=%d)\n",
                               r_->totalCount + 1, RULE_MAX_PHONEMES);
                    // Code 0, because the message above already tells the reason.
                    throw RuleError_{0};
                }
                if (tok_.text.size() > 2) throw RuleError_{5};
                // External phonemes are numbered on from the dictionary's, which is how
                // ApplyPhonemeRules recognises them: their index is at least dictCount.
                const int i = r_->totalCount++;
                r_->table[PHO_OFF_CODES + 2 * i] = static_cast<uint8_t>(tok_.text[0]);
                // A code of one letter is filled up with a blank, the form in which phonemeIndex
                // searches.
                r_->table[PHO_OFF_CODES + 2 * i + 1] =
                    static_cast<uint8_t>(tok_.text.size() > 1 ? tok_.text[1] : ' ');
                r_->table[PHO_OFF_TYPES + 2 * i] = 0;
                r_->table[PHO_OFF_TYPES + 2 * i + 1] = 0;
            }
            Next();
        }
    }

    // Keeps the set ascending and free of duplicates. The early exits in Member and in the SAUF
    // filter depend on this order.
    static void Insert(std::vector<int>& set, int v) {
        auto it = set.begin();
        while (it != set.end() && *it < v)
            ++it;
        if (it == set.end() || *it != v) set.insert(it, v);
    }
    void AddMember(std::vector<int>& set, const std::string& name) {
        // The members of a named group are copied in, so the new group does not refer to the old
        // one.
        const int g = Group(name);
        if (g >= 0) {
            for (int m : r_->groups[static_cast<size_t>(g)].members)
                Insert(set, m);
            return;
        }
        const int p = Phoneme(name);
        if (p < 0) throw RuleError_{27};
        Insert(set, p);
    }

    // Reads one definition, a name and its members in braces. The group is added after its closing
    // brace, so it cannot name itself as a member.
    void Group() {
        if (!tok_.ident()) throw RuleError_{5};
        PhonemeGroup g;
        g.name = tok_.text;
        // A name must mean one thing only, since AddMember and Build look for a group first and
        // would hide a phoneme of the same name.
        if (Phoneme(g.name) >= 0 || Group(g.name) >= 0) throw RuleError_{26};
        Next();
        if (!tok_.op('{')) throw RuleError_{6};
        Next();
        std::vector<int> members, excluded;
        try {
            while (!tok_.op('}')) {
                if (tok_.op(',')) {
                } else if (tok_.type == T_KEYWORD) {
                    if (!tok_.is("SAUF")) throw RuleError_{18};
                    Next();
                    if (!tok_.ident()) throw RuleError_{22};
                    // SAUF covers just the one name after it. In { TOUT SAUF a, b } only a is
                    // excluded and b counts as a member again, so each exclusion needs its own
                    // SAUF.
                    AddMember(excluded, tok_.text);
                } else if (tok_.ident()) {
                    AddMember(members, tok_.text);
                } else {
                    throw RuleError_{7};
                }
                Next();
            }
        } catch (const RuleError_& e) {
            // Two messages result: the exact cause is printed here, and the code thrown next is
            // printed by CompileRules.
            RuleError(e.code);
            throw RuleError_{28};
        }
        std::vector<int> result;
        // Exclusions are applied at the end, so their place within the braces does not matter:
        // members 1, 2, 3 without 2 give 1, 3.
        for (int m : members) {
            bool out = false;
            for (int x : excluded) {
                if (x > m) break;
                out = out || x == m;
            }
            if (!out) result.push_back(m);
        }
        if (result.empty()) throw RuleError_{28};
        Next(); // the "}"
        g.members = std::move(result);
        r_->groups.push_back(std::move(g));
    }

    // ---- expressions ----
    struct ETok {
        std::string text;
        std::string var;
        bool isOp = false;
    };

    // Index of the parenthesis that closes the one at open, or end if there is none.
    static size_t Matching(const std::vector<ETok>& t, size_t open, size_t end) {
        int depth = 0;
        for (size_t i = open; i < end; ++i) {
            if (t[i].isOp && t[i].text == "(") ++depth;
            if (t[i].isOp && t[i].text == ")" && --depth == 0) return i;
        }
        return end;
    }

    std::unique_ptr<RuleExpr> Build(const std::vector<ETok>& t, size_t a, size_t b, bool focus) {
        // Outer parentheses go only if they belong together: ( a + b ) is stripped, ( a ) + ( b )
        // is not, because its first one closes before the end.
        while (b - a >= 2 && t[a].isOp && t[a].text == "(" && Matching(t, a, b) == b - 1) {
            ++a;
            --b;
        }
        if (b <= a) throw RuleError_{30};
        if (b - a == 1) {
            auto e = std::make_unique<RuleExpr>();
            const ETok& k = t[a];
            // Operators are kept out of the lookup, so a parenthesis or a plus sign on its own
            // ends in the error below.
            const int g = k.isOp ? -1 : Group(k.text);
            const int p = k.isOp ? -1 : Phoneme(k.text);
            if (g >= 0) {
                e->kind = EXPR_GROUP;
                e->value = g;
            } else if (p >= 0) {
                e->kind = EXPR_PHONEME;
                e->value = p;
            } else {
                if (focus && !k.isOp) {
                    SycMessage(SYC_ATTENTION, "%s (%d): unrecognised token '%s'\n", SYC_SOURCE,
                               __LINE__, k.text.c_str());
                }
                throw RuleError_{30};
            }
            e->var = k.var;
            return e;
        }
        // The left operand is one element or one parenthesised group, and all the rest becomes the
        // right operand. There is no precedence: a + b || c is read as a + ( b || c ), and other
        // groupings need parentheses.
        size_t firstEnd = a + 1;
        if (t[a].isOp) {
            if (t[a].text != "(") throw RuleError_{30};
            firstEnd = Matching(t, a, b) + 1;
            // Matching returned b, so the parenthesis is never closed.
            if (firstEnd > b) throw RuleError_{30};
        }
        if (firstEnd >= b) throw RuleError_{30};
        const ETok& op = t[firstEnd];
        auto e = std::make_unique<RuleExpr>();
        if (op.isOp && op.text == "+")
            e->kind = EXPR_SEQ;
        else if (!op.isOp && op.text == "||")
            e->kind = EXPR_ALT;
        else
            throw RuleError_{30};
        e->first = Build(t, a, firstEnd, focus);
        e->second = Build(t, firstEnd + 1, b, focus);
        return e;
    }

    // Reads "<" ... ">" into an expression; `text` receives the joined
    // elements for unit rules.
    std::unique_ptr<RuleExpr> Context(bool unit, std::string* text) {
        if (!tok_.op('<')) throw RuleError_{8};
        Next();
        std::vector<ETok> toks;
        while (!tok_.op('>')) {
            if (tok_.type == T_EOF) throw RuleError_{30};
            ETok e{tok_.text, {}, tok_.type == T_OP};
            // In unit rules, names that follow each other without an operator form one element: a
            // b becomes "a b ", with each single letter filled up to two characters.
            if (unit && !e.isOp && !toks.empty() && !toks.back().isOp && toks.back().text != "||" &&
                tok_.text != "||") {
                toks.back().text = Joined(toks.back().text) + Joined(tok_.text);
            } else {
                toks.push_back(e);
            }
            if (text != nullptr) *text += (text->empty() ? "" : " ") + tok_.text;
            Next();
        }
        if (toks.empty()) throw RuleError_{30};
        std::unique_ptr<RuleExpr> e;
        if (unit) {
            // Unit-rule contexts are kept but never matched: a context whose
            // joined elements are no phonemes stays text only.
            try {
                e = Build(toks, 0, toks.size(), false);
            } catch (const RuleError_&) {
                e.reset();
            }
        } else {
            // For phoneme rules a bad context is an error and ends the compilation, because
            // MatchRule evaluates it.
            e = Build(toks, 0, toks.size(), false);
        }
        if (!tok_.op('>')) throw RuleError_{9};
        Next();
        return e;
    }

    static std::string Joined(const std::string& s) { return s.size() == 1 ? s + " " : s; }

    // Reads one rule: optional left context, focus, optional right context, ':=', the new objects
    // and a closing semicolon.
    ConcatRule Rule(bool unit) {
        ConcatRule rule;
        // An operator other than an opening parenthesis can only begin a context here; if it is
        // not '<', Context reports it.
        if (tok_.type == T_OP && !tok_.op('(')) rule.left = Context(unit, &rule.leftText);
        if (!tok_.ident() && !tok_.op('(')) throw RuleError_{10};
        std::vector<ETok> focus;
        while (!tok_.op('<') && !tok_.is(":=")) {
            if (tok_.type == T_EOF) throw RuleError_{11};
            // A variable binds to the element just before it, so in a $1 + b $2 the leaf a carries
            // "1" and b carries "2". After an operator or at the start, $1 is taken as an ordinary
            // name instead.
            if (tok_.ident() && IsVarRef(tok_.text) && !focus.empty() && !focus.back().isOp &&
                focus.back().text != "||") {
                if (Phoneme(tok_.text) >= 0 || Group(tok_.text) >= 0) throw RuleError_{26};
                const std::string name = tok_.text.substr(1);
                // Each variable may be set once per focus; otherwise a lookup by name could not
                // tell the two phones apart.
                for (const std::string& v : rule.vars)
                    if (v == name) throw RuleError_{32};
                focus.back().var = name;
                rule.vars.insert(rule.vars.begin(), name);
            } else {
                focus.push_back(ETok{tok_.text, {}, tok_.type == T_OP});
            }
            Next();
        }
        if (focus.empty()) throw RuleError_{10};
        rule.focus = Build(focus, 0, focus.size(), true);
        if (tok_.op('<')) rule.right = Context(unit, &rule.rightText);
        if (!tok_.is(":=")) throw RuleError_{11};
        Next();
        if (unit)
            UnitObjects(rule);
        else
            Objects(rule);
        // The object readers stop at a semicolon or at the end of the file, so only the last rule
        // may do without one. A missing semicolon before UNITES is an error, since a keyword is no
        // object.
        if (tok_.op(';')) Next();
        return rule;
    }

    // Names that follow each other are joined into one object, and a plus sign or a variable
    // starts the next: a + b gives the two objects "a " and "b ".
    void UnitObjects(ConcatRule& rule) {
        if (!tok_.ident()) throw RuleError_{12};
        while (!tok_.op(';') && tok_.type != T_EOF) {
            if (tok_.op('+')) {
                Next();
                continue;
            }
            if (!tok_.ident()) throw RuleError_{12};
            NewObject o;
            if (IsVarRef(tok_.text)) {
                o.name = tok_.text;
                o.var = tok_.text.substr(1);
                Next();
            } else {
                while (tok_.ident() && !IsVarRef(tok_.text)) {
                    o.name += Joined(tok_.text);
                    Next();
                }
            }
            rule.objects.push_back(std::move(o));
        }
    }

    // Unlike in unit rules, each name is an object of its own here, and the plus sign between
    // objects is optional. Names are not looked up yet; that happens when the rule is applied.
    void Objects(ConcatRule& rule) {
        if (!tok_.ident()) throw RuleError_{12};
        while (!tok_.op(';') && tok_.type != T_EOF) {
            if (tok_.op('+')) {
                Next();
                continue;
            }
            if (!tok_.ident()) throw RuleError_{12};
            NewObject o;
            o.name = tok_.text;
            const bool var = IsVarRef(o.name);
            if (var) o.var = o.name.substr(1);
            Next();
            if (tok_.op('(')) {
                // A variable brings the whole payload of its phone along, so it takes no steps of
                // its own.
                if (var) throw RuleError_{33};
                Next();
                Prosody(o);
            }
            rule.objects.push_back(std::move(o));
        }
    }

    void Prosody(NewObject& o) {
        if (tok_.ident() && IsVarRef(tok_.text)) {
            o.prosodyVar = tok_.text.substr(1);
            Next();
            if (tok_.op(')')) Next();
            return;
        }
        // The first step describes the start of the phone and has no duration in the text.
        // ([100,0] 50[+10,0]) gives two steps: pitch 100 at the start, then a part of duration 50
        // whose end is raised by 10.
        bool first = true;
        for (;;) {
            ProsodyStep s;
            if (first) {
                s.duration.op = '=';
                s.duration.value = 0;
            } else {
                s.duration = Factor();
            }
            if (!tok_.op('[')) throw RuleError_{23};
            Next();
            s.pitch = Factor();
            // Whichever operator stands between pitch and contour is accepted as the separator.
            if (tok_.type != T_OP) throw RuleError_{16};
            Next();
            s.contour = Factor();
            if (!tok_.op(']')) throw RuleError_{24};
            Next();
            o.steps.push_back(s);
            first = false;
            if (tok_.op(')')) {
                Next();
                return;
            }
            // The end of the rule also ends the list when the closing parenthesis is left out.
            if (tok_.type == T_EOF || tok_.op(';')) return;
        }
    }

    // Reads one change of duration, pitch or contour. A bare number sets the value, '+', '-', '*'
    // or '/' works on the old one, and '_' keeps it.
    ProsodyFactor Factor() {
        ProsodyFactor f;
        if (tok_.ident() && tok_.is("_")) {
            f.op = '_';
            Next();
            return f;
        }
        if (tok_.ident() && IsVarRef(tok_.text)) {
            // The value stays open here; Instantiate fills it from the bound phone, and '=' then
            // puts it in place of the old one.
            f.op = '=';
            f.var = tok_.text.substr(1);
            Next();
            return f;
        }
        if (tok_.op('+') || tok_.op('-') || tok_.op('*')) {
            f.op = tok_.text[0];
            Next();
            if (tok_.type != T_NUMBER) throw RuleError_{14};
            f.value = std::strtof(tok_.text.c_str(), nullptr);
        } else if (tok_.ident() && tok_.text.size() > 1 && tok_.text[0] == '/' &&
                   ((tok_.text[1] >= '0' && tok_.text[1] <= '9') || tok_.text[1] == '.')) {
            // '/' is a name character, so /2 arrives as one name and its digits have to be checked
            // here. Written as / 2 it falls apart into two tokens and is refused.
            for (size_t i = 1; i < tok_.text.size(); ++i)
                if (!((tok_.text[i] >= '0' && tok_.text[i] <= '9') || tok_.text[i] == '.'))
                    throw RuleError_{17};
            f.op = '/';
            f.value = std::strtof(tok_.text.c_str() + 1, nullptr);
        } else if (tok_.type == T_NUMBER) {
            f.op = '=';
            f.value = std::strtof(tok_.text.c_str(), nullptr);
        } else {
            throw RuleError_{17};
        }
        Next();
        if (tok_.op('%')) {
            f.percent = true;
            Next();
        }
        return f;
    }

    FILE* f_;
    ConcatRules* r_;
    char line_[RULE_LINE_MAX] = {};
    // Points to the unread rest of the current line, and is null until the first line is read.
    const char* cur_ = nullptr;
    bool atEof_ = false;
    Tok tok_;
};

} // namespace

const char* RuleErrorText(int code) {
    if (code >= 1 && code < static_cast<int>(sizeof kErrors / sizeof kErrors[0]))
        return kErrors[code];
    return "non identifiee";
}

void RuleError(int code) {
    std::fprintf(stderr, "\nERR%d %s ! \n", code, RuleErrorText(code));
}

// Compares two characters, with a blank for a missing second one, and ignores what follows.
// External phonemes are found too, because the search runs to totalCount. An unknown or empty name
// gives -1.
int ConcatRules::phonemeIndex(const char* c) const {
    if (c == nullptr || c[0] == '\0') return -1;
    const uint8_t a = static_cast<uint8_t>(c[0]);
    const uint8_t b = static_cast<uint8_t>(c[1] ? c[1] : ' ');
    for (int i = 0; i < totalCount; ++i)
        if (code(i)[0] == a && code(i)[1] == b) return i;
    return -1;
}

// Expects a fresh rule set: the groups are cleared, but the rule lists are only added to. Returns
// 0, or -1 after an error, when the set may be partly filled.
int CompileRules(const uint8_t* phonemeTable, FILE* file, ConcatRules* rules) {
    // The table is copied because external phonemes are appended to it, which must not alter the
    // caller's dictionary.
    std::memcpy(rules->table.data(), phonemeTable, PHONEME_TABLE_SIZE);
    rules->dictCount = DicoI32(phonemeTable, PHO_OFF_COUNT);
    if (rules->dictCount >= RULE_MAX_PHONEMES || rules->dictCount < 0) {
        SycMessage(SYC_ATTENTION, "Trop de phonemes : %d (max MAX_NBPHON=%d)\n", rules->dictCount,
                   RULE_MAX_PHONEMES);
        return -1;
    }
    // The code list ends after the dictionary's phonemes.
    for (int i = rules->dictCount; i < PHO_MAX; ++i) {
        rules->table[PHO_OFF_CODES + 2 * i] = 0;
        rules->table[PHO_OFF_CODES + 2 * i + 1] = 0;
    }
    rules->totalCount = rules->dictCount;
    // Filled before the sections are read, so TOUT holds the dictionary's phonemes and no external
    // ones.
    PhonemeGroup all;
    all.name = "TOUT";
    for (int i = 0; i < rules->dictCount; ++i)
        all.members.push_back(i);
    rules->groups.clear();
    rules->groups.push_back(std::move(all));
    try {
        Compiler(file, rules).Run();
    } catch (const RuleError_& e) {
        if (e.code != 0) RuleError(e.code);
        return -1;
    }
    return 0;
}

// The caller owns the result. Null means that the file could not be opened or did not compile;
// taskName serves the error message alone.
std::unique_ptr<ConcatRules> ReadConcatRules(const char* path, const uint8_t* phonemeTable,
                                             int language, const char* taskName) {
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        SycMessage(SYC_ATTENTION, "erreur dans le fichier %s ligne %d\n", SYC_SOURCE, __LINE__);
        SycMessage(SYC_ATTENTION, "ouverture du fichier de regles %s impossible\n", path);
        return nullptr;
    }
    auto rules = std::make_unique<ConcatRules>();
    const int rc = CompileRules(phonemeTable, f, rules.get());
    // Closed before the result is examined, so both outcomes release the file.
    std::fclose(f);
    if (rc != 0) {
        SycMessage(SYC_INTERVENTION, " le fichier de regles contient des erreurs (%s).\n",
                   taskName);
        return nullptr;
    }
    rules->language = static_cast<int16_t>(language);
    rules->codeId = 0;
    return rules;
}
