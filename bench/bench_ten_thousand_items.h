// A vocab of 10,000 items as vocab text: 6,000 verbs in 60 call chains of 100, 2,000 files, 500 forms of 20
// elements with event verbs, and 1,500 nouns, all reached from one top verb (TOP). The benchmarks of the
// vocab text and of the trace import it.
#pragma once

#include <string>

namespace bench_items {

// Builds one large text in memory by plain concatenation, the same on every call. The small
// helpers turn index numbers into item names, so a definition and the references to it agree
// without any table. Nouns come first, then files, forms with their elements and event verbs, the
// chained verbs, and last the verb that calls the chain heads and names the forms. An empty line
// closes each item.
constexpr int kChains = 60, kChainLength = 100, kFiles = 2000, kForms = 500, kElements = 20, kNouns = 1500;
// TOP and the event verbs are not counted either.
constexpr int kItems = kChains * kChainLength + kFiles + kForms + kNouns; // 10,000, the elements aside

inline const std::string kSep = "\xFF";
inline const std::string kEnd = "\r\n";

inline std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}
// Wraps, so callers may pass running numbers: 1500 gives N0 again. A negative number would not
// wrap into range.
inline std::string noun(int n) {
    return numbered("N", n % kNouns);
}
inline std::string file(int n) {
    return numbered("F", n % kFiles);
}
// Unlike the nouns and files, nothing wraps here; the caller keeps both numbers in range.
inline std::string verb(int chain, int link) {
    return "V" + std::to_string(chain) + "_" + std::to_string(link);
}

inline std::string vocab_text() {
    std::string text;
    for (int n = 0; n < kNouns; ++n)
        text += "noun=" + noun(n) + kEnd + kEnd;
    // Files share nouns: file 750 asks for 1500 and 1501 and gets N0 and N1.
    for (int f = 0; f < kFiles; ++f)
        text += "file=" + file(f) + kEnd + "shortname=" + numbered("f", f) + kEnd + "pagesize=1024" + kEnd +
                "number of indexes=1" + kEnd + "significant length of index 1=8" + kEnd + noun(2 * f) + kEnd +
                noun(2 * f + 1) + kEnd + kEnd;
    // Elements of several kinds; the pushbuttons' clicks call the head of a chain.
    static const char* const kinds[] = {"Text field", "Edit field", "Pushbutton", "Check box", "List box"};
    for (int m = 0; m < kForms; ++m) {
        const std::string form = numbered("M", m);
        text += "form=" + form + kEnd + "number of objects=1" + kEnd + "name of object 1=" + form + "O" +
                kEnd + "Text=Form " + std::to_string(m) + kEnd + kEnd;
        for (int e = 0; e < kElements; ++e)
            text += "element=" + std::string(kinds[e % 5]) + kEnd + "element name=" + form + "E" +
                    std::to_string(e) + kEnd + "parent form=" + form + kEnd +
                    "Horizontal position=" + std::to_string(e * 10) + kEnd + "Text=Element " +
                    std::to_string(e) + kEnd + kEnd;
        text += "eventverb=Initialization" + kEnd + "parent form=" + form + kEnd + "COPY" + kSep + "\"ready" +
                kSep + noun(m) + kEnd + kEnd;
        // Starts at 2 in steps of 5 to meet kinds[2], the pushbuttons: elements 2, 7, 12 and 17.
        // Form 59, element 2 calls V1_0, as 61 % 60 is 1. Reordering kinds means changing this
        // start.
        for (int e = 2; e < kElements; e += 5)
            text += "eventverb=Button clicked" + kEnd + "parent form=" + form + kEnd +
                    "parent element=" + form + "E" + std::to_string(e) + kEnd + verb((m + e) % kChains, 0) +
                    kEnd + "COPY" + kSep + form + "O" + kSep + noun(m + e) + kEnd + kEnd;
    }
    for (int c = 0; c < kChains; ++c)
        for (int l = 0; l < kChainLength; ++l) {
            // Runs from 0 to 5999 across the chains, enough to name each file three times. V15_0
            // has 1500, so it uses N0 and F1500.
            const int n = c * kChainLength + l;
            text += "verb=" + verb(c, l) + kEnd + "number of objects=0" + kEnd;
            text += "INSERT" + kSep + noun(n) + kSep + file(n) + kEnd;
            text += "IF" + kSep + noun(n + 1) + kSep + "\"<" + kSep + "100" + kEnd + "DO" + kEnd + "ADD" +
                    kSep + noun(n) + kSep + "1" + kEnd + "ELSE" + kEnd + "COPY" + kSep + "\"done" + kSep +
                    noun(n + 2) + kEnd + "ENDIF" + kEnd;
            // The last link, 99, calls nothing, which ends the chain.
            if (l + 1 < kChainLength) text += verb(c, l + 1) + kEnd;
            text += kEnd;
        }
    text += "verb=TOP" + kEnd + "number of objects=0" + kEnd;
    for (int c = 0; c < kChains; ++c)
        text += verb(c, 0) + kEnd;
    for (int m = 0; m < kForms; ++m)
        text += numbered("M", m) + kSep + noun(m) + kEnd;
    return text + kEnd;
}

} // namespace bench_items
