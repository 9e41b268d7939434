// The page of the Properties sheet for a tab and a target kind (the element kinds 0 to 23, or
// FORM_TARGET_KIND). The rows live in properties_page_table.cpp, one line a page.
#pragma once

#include <memory>
#include <string>

#include "tools/graphed/properties_page.h"

// Dialog templates of the sheet and of the pages built with it.
constexpr UINT IDD_PROPERTIES_SHEET = 166;
constexpr UINT IDD_GENERAL_PAGE = 167;
constexpr UINT IDD_ALIGNMENT_PAGE = 250;
constexpr UINT IDD_NO_STYLE_PAGE = 293;
constexpr UINT IDD_STYLE_PAGE = 297;

// A new page object (its window not yet made) for the tab and kind, or nullptr when the tab has no page for
// the kind. For the message-only page *message receives the text it shows (OEM), else it is emptied.
PropertiesPagePtr make_properties_page(int tab, LONG kind, PropertiesTarget& target, std::string* message);
