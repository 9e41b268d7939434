// CNoStylePage (template 293): tab 1 of the Properties sheet for the kinds without style settings. It shows
// the text the sheet chose for the kind and writes nothing.
#pragma once

#include <string>

#include "tools/graphed/properties_page.h"

// The texts it shows: kinds 2, 8 and 18, whose settings are on the general page; every other such kind.
constexpr LONG MESSAGE_NO_STYLE_SETTINGS = 56074;
constexpr LONG MESSAGE_NO_STYLE_PAGE = 56075;
constexpr int IDC_PAGE_NOTE = 178;

class CNoStylePage : public CPropertiesPage {
public:
    // `message`: the text to show (OEM).
    CNoStylePage(PropertiesTarget& target, const std::string& message);

protected:
    void ReadProperties() override;
    void WriteProperties() override {}

private:
    std::string m_message;
};
