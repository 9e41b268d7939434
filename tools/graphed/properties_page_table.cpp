// The pages of the Properties sheet by tab and target: the first row whose tab and target match makes the
// page. An element's page on tab 1 is the one its kind's row names (core/vocab/element_kinds.h).
#include <vector>

#include "core/messages/message_file.h"
#include "core/vocab/element_kinds.h"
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

// Whom a page is for: every target, the form, or the elements whose kind names the row's page for tab 1.
enum class PageFor { Any, Form, Kinds };

struct PageRow {
    int tab;
    PageFor target;
    ElementStylePage page; // for PageFor::Kinds
    LONG message;          // the message-only page's text, else 0
    PageMaker make;
};

bool is_for(const PageRow& row, LONG kind) {
    if (row.target == PageFor::Any) return true;
    if (row.target == PageFor::Form) return kind == FORM_TARGET_KIND;
    const ElementKindInfo* info = kind < 0 ? nullptr : element_kind_info(DWORD(kind));
    return info && info->stylePage == row.page;
}

template <class Page> PropertiesPagePtr make_page(PropertiesTarget& target, const std::string&) {
    return make_page_object<Page>(target);
}

PropertiesPagePtr make_no_style_page(PropertiesTarget& target, const std::string& message) {
    return make_page_object<CNoStylePage>(target, message);
}

// clang-format off
const std::vector<PageRow>& page_rows() {
    static const std::vector<PageRow> rows = {
        {0, PageFor::Any, {}, 0, make_page<CGeneralPage>},
        {1, PageFor::Kinds, ElementStylePage::Style, 0, make_page<CStylePage>},
        {1, PageFor::Kinds, ElementStylePage::Alignment, 0, make_page<CAlignmentPage>},
        {1, PageFor::Kinds, ElementStylePage::NoStyleSettings, MESSAGE_NO_STYLE_SETTINGS, make_no_style_page},
        {1, PageFor::Kinds, ElementStylePage::NoStylePage, MESSAGE_NO_STYLE_PAGE, make_no_style_page},
        {1, PageFor::Kinds, ElementStylePage::Button, 0, make_page<CButtonPage>},
        {1, PageFor::Kinds, ElementStylePage::EditField, 0, make_page<CEditFieldPage>},
        {1, PageFor::Kinds, ElementStylePage::Grid, 0, make_page<CGridPage>},
        {1, PageFor::Form, {}, 0, make_page<CFormPage>},
        {2, PageFor::Any, {}, 0, make_page<CEventsPage>},
        {3, PageFor::Form, {}, 0, make_page<CObjectsPage>},
        {4, PageFor::Form, {}, 0, make_page<CScriptsPage>},
    };
    return rows;
}
// clang-format on

} // namespace

PropertiesPagePtr make_properties_page(int tab, LONG kind, PropertiesTarget& target, std::string* message) {
    message->clear();
    for (const PageRow& row : page_rows()) {
        if (row.tab != tab || !is_for(row, kind)) continue;
        if (row.message != 0) *message = CMessageFile().GetText(row.message);
        return row.make(target, *message);
    }
    return nullptr;
}
