// What every language's flex scanners share: the scan driver (ppx_scan),
// its guard (ppx_check_complexity), the functions by which a main scanner
// files its output cells in runs aligned with the input words, the output
// line of the units scanners, and the pieces of the scanner classes.
//
// Each scanner is a flex C++ scanner with its own %option prefix, so many
// live in one program. A main scanner's rule file looks like this:
//
//   %option c++ prefix="germain" yyclass="GerMainScanner" noyywrap batch
//   %option never-interactive nounput
//   %{
//   #include "ppx/PpxScanner.h"
//   PPX_MAIN_SCANNER_CLASS(GerMainScanner)
//   #undef YY_DECL
//   #define YY_DECL int GerMainScanner::scan(PpxContext* ctx)
//   #define YY_FATAL_ERROR(msg) ppx_scanner_fatal(msg)
//   %}
//   %%
//   ... rules using the context `ctx` and put_hlp_* ...
//   %%
//   int GerMainScan(PpxContext* ctx, std::istream& in) {
//     return ppx_run_main_scanner<GerMainScanner>(ctx, in);
//   }
//
// and the language's build sets mainScan = GerMainScan (declared in a plain
// header of its own; the class itself never leaves the generated file).
// A units scanner uses PPX_UNIT_SCANNER_CLASS and "int Name::scan()".
// Scanner objects live on the stack of the call that runs them, read the
// sentence from memory and have no output stream; nothing survives a
// sentence in the scanner itself (state that must lives in the PpxContext).
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>

#include "ppx/PpxContext.h"
#include "syk/SycMessage.h"

// Thrown by a scanner's fatal-error hook after the report; ppx_scan
// abandons the sentence.
struct PpxScanAbort {};

// flex's fatal errors ("input buffer overflow", "out of dynamic memory"...)
// are reported at level 2 and abandon the sentence.
void ppx_scanner_fatal(const char* message);

// The stream a scanner reads: a view of memory, no copy.
class PpxMemoryBuffer : public std::streambuf {
  public:
    PpxMemoryBuffer(char* data, size_t size) { setg(data, data, data + size); }
};

// Runs the main scanner over the scan buffer (two NUL bytes included).
void ppx_scan(PpxContext* ctx);
// Called with the scanner's current token when it stopped with n != 0.
void ppx_check_complexity(const char* token, PpxContext* ctx, int n);

// Filing functions of the main scanners (keys of the context's build).
int put_hlp_words(const char* category, PpxContext* ctx, char* token, char* text, int w, int n);
// put_hlp_words with every token cut to tokenSize - 1 characters (a build's
// shorter token length; at most PPX_TOKEN_MAX).
int put_hlp_words_cut(const char* category, PpxContext* ctx, char* token, char* text, int w, int n,
                      size_t tokenSize);
int put_hlp_punct(const char* punct, const char* comment, PpxContext* ctx);
int put_hlp_eos(const char* punct, const char* eos, PpxContext* ctx);
int put_hlp_title(const char* word, PpxContext* ctx);

// The output line of a units scanner: at most 1,023 characters, a word
// count, the singular flag choosing between a unit's two forms, and the
// characters of the scanned text the unit reading used.
struct PpxUnitLine {
    static constexpr size_t kMax = 1023;
    char line[kMax + 1] = {};
    int wordCount = 0;
    int singular = 0;
    int used = 0;
    void add_unit_word(const char* singularForm, const char* pluralForm);
    void add_unit_word_pair(const char* singularForm, const char* pluralForm, const char* name);
    void clear() {
        line[0] = 0;
        wordCount = 0;
        used = 0;
    }

  private:
    void append(const char* text);
};

// Declares a main scanner class on the current flex prefix (in the rule
// file's definitions section, where yyFlexLexer names the prefixed class).
// The argument-less yylex is refused; the scanning function takes the
// task's context.
#define PPX_MAIN_SCANNER_CLASS(Name)                                                               \
    class Name : public yyFlexLexer {                                                              \
      public:                                                                                      \
        explicit Name(std::istream* in) : yyFlexLexer(in, nullptr) {}                              \
        int yylex() override {                                                                     \
            LexerError("yyFlexLexer invoked but SubClass used...");                                \
            return 0;                                                                              \
        }                                                                                          \
        int scan(PpxContext* ctx);                                                                 \
        const char* token() const { return YYText(); }                                             \
    }

// A units scanner: run over a piece of text with no argument; its output
// line lives in the object.
#define PPX_UNIT_SCANNER_CLASS(Name)                                                               \
    class Name : public yyFlexLexer, public PpxUnitLine {                                          \
      public:                                                                                      \
        explicit Name(std::istream* in) : yyFlexLexer(in, nullptr) {}                              \
        int yylex() override {                                                                     \
            LexerError("yyFlexLexer invoked but SubClass used...");                                \
            return 0;                                                                              \
        }                                                                                          \
        int scan();                                                                                \
    }

// Runs a main scanner class over `in`: the driver's step 3 and the guard.
template <class Scanner> int ppx_run_main_scanner(PpxContext* ctx, std::istream& in) {
    Scanner scanner(&in);
    int n = 0;
    try {
        n = scanner.scan(ctx);
    } catch (const PpxScanAbort&) {
        return 0;
    }
    if (n != 0) ppx_check_complexity(scanner.token(), ctx, n);
    return n;
}
