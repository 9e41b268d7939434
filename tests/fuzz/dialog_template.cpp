// The dialog template reader: a binary DLGTEMPLATE with its items. A template that reads is written back
// and must read again to the same template and the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/resources/dialog_template.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// All three fields are compared whatever the kind, so both reads must fill the ordinal and the
// name alike even where the kind differs in which it needs.
bool same_name(const TemplateName& a, const TemplateName& b) {
    return a.kind == b.kind && a.ordinal == b.ordinal && a.name == b.name;
}

// The item counts are compared before the loop, which keeps b.items[i] in range. Items are matched
// by position, so the same items in another order count as a difference.
bool same_template(const DialogTemplate& a, const DialogTemplate& b) {
    if (a.style != b.style || a.ex_style != b.ex_style || a.x != b.x || a.y != b.y || a.cx != b.cx ||
        a.cy != b.cy || !same_name(a.menu, b.menu) || !same_name(a.window_class, b.window_class) ||
        a.caption != b.caption || a.point_size != b.point_size || a.face != b.face ||
        a.items.size() != b.items.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const DialogItemTemplate& p = a.items[i];
        const DialogItemTemplate& q = b.items[i];
        if (p.style != q.style || p.ex_style != q.ex_style || p.x != q.x || p.y != q.y || p.cx != q.cx ||
            p.cy != q.cy || p.id != q.id || !same_name(p.window_class, q.window_class) ||
            !same_name(p.title, q.title) || p.creation_data != q.creation_data)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Templates in memory start on a 4-byte boundary.
    std::vector<uint32_t> aligned((size + 3) / 4);
    // The word count rounds up: 5 bytes take (5 + 3) / 4 = 2 words, and the parser is still told
    // 5, so the zero padding is not part of its input. An empty vector may give a null pointer,
    // which memcpy must not get even for no bytes.
    if (size) std::memcpy(aligned.data(), data, size);

    DialogTemplate first;
    // A refused input is no finding; the checks below hold only for templates that read.
    if (dialog_template_parse(aligned.data(), size, &first) != DLGT_OK) return 0;
    std::vector<BYTE> written;
    dialog_template_write(first, &written);

    std::vector<uint32_t> again((written.size() + 3) / 4);
    if (!written.empty()) std::memcpy(again.data(), written.data(), written.size());
    DialogTemplate second;
    if (dialog_template_parse(again.data(), written.size(), &second) != DLGT_OK)
        fuzz_fail("a written template does not read");
    if (!same_template(first, second)) fuzz_fail("a written template reads differently");
    std::vector<BYTE> rewritten;
    dialog_template_write(second, &rewritten);
    // The reference is the first writing, not the fuzzer's input, so an input may lay out the same
    // template in other bytes without failing here.
    if (rewritten != written) fuzz_fail("a template is written differently the second time");
    return 0;
}
