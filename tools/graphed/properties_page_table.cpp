// The pages of the Properties sheet by tab and target kind: the first row whose tab matches and whose kinds
// hold the target's kind (no kinds: every kind) makes the page.
#include <vector>

#include "core/messages/message_file.h"
#include "tools/graphed/alignment_page.h"
#include "tools/graphed/button_page.h"
#include "tools/graphed/edit_field_page.h"
#include "tools/graphed/events_page.h"
#include "tools/graphed/form_page.h"
#include "tools/graphed/general_page.h"
#include "tools/graphed/grid_page.h"
#include "tools/graphed/no_style_page.h"
#include "tools/graphed/objects_page.h"
#include "tools/graphed/properties_pages.h"
#include "tools/graphed/scripts_page.h"
#include "tools/graphed/style_page.h"

namespace {

using PageMaker = PropertiesPagePtr (*)(PropertiesTarget& target, const std::string& message);

struct PageRow {
    int tab;
    std::vector<LONG> kinds; // empty: every kind
    LONG message;            // the message-only page's text, else 0
    PageMaker make;
};

template <class Page> PropertiesPagePtr make_page(PropertiesTarget& target, const std::string&) {
    return make_page_object<Page>(target);
}

PropertiesPagePtr make_no_style_page(PropertiesTarget& target, const std::string& message) {
    return make_page_object<CNoStylePage>(target, message);
}

// clang-format off
const std::vector<PageRow>& page_rows() {
    static const std::vector<PageRow> rows = {
        {0, {}, 0, make_page<CGeneralPage>},
        {1, {1, 6, 7, 15, 20, 21}, 0, make_page<CStylePage>},
        {1, {3}, 0, make_page<CAlignmentPage>},
        {1, {2, 8, 18}, MESSAGE_NO_STYLE_SETTINGS, make_no_style_page},
        {1, {5, 9, 10, 11, 12, 13, 14, 16, 19, 22, 23}, MESSAGE_NO_STYLE_PAGE, make_no_style_page},
        {1, {0}, 0, make_page<CButtonPage>},
        {1, {4}, 0, make_page<CEditFieldPage>},
        {1, {17}, 0, make_page<CGridPage>},
        {1, {FORM_TARGET_KIND}, 0, make_page<CFormPage>},
        {2, {}, 0, make_page<CEventsPage>},
        {3, {FORM_TARGET_KIND}, 0, make_page<CObjectsPage>},
        {4, {FORM_TARGET_KIND}, 0, make_page<CScriptsPage>},
    };
    return rows;
}
// clang-format on

} // namespace

PropertiesPagePtr make_properties_page(int tab, LONG kind, PropertiesTarget& target, std::string* message) {
    message->clear();
    for (const PageRow& row : page_rows()) {
        if (row.tab != tab) continue;
        bool matches = row.kinds.empty();
        for (LONG k : row.kinds)
            matches = matches || k == kind;
        if (!matches) continue;
        if (row.message != 0) *message = CMessageFile().GetText(row.message);
        return row.make(target, *message);
    }
    return nullptr;
}
