// CScriptsPage: tab 4 of the Properties sheet, for the form only (page 317): the form's script elements
// (kind 16) by name, the run mode (property 28) and tag (property 43) of the script shown, and "Edit event",
// which opens the script's event verb (event 19) in the text-mode item editor, making and binding it first.
#pragma once

#include <string>

#include "tools/graphed/properties_page.h"

constexpr UINT IDD_SCRIPTS_PAGE = 317;
constexpr int IDC_SCRIPTS_LIST = 794;
constexpr int IDC_SCRIPTS_COUNT = 797;
constexpr int IDC_SCRIPTS_RUN_MODE = 417;
constexpr int IDC_SCRIPTS_TAG = 431;
constexpr int SCRIPT_RUN_MODE_COUNT = 5;
constexpr const char* NO_SCRIPTS_TEXT = "There are no scripts in this form";
constexpr const char* NO_SCRIPT_SELECTED_TEXT = "No item is currently selected";

class CScriptsPage : public CPropertiesPage {
public:
    explicit CScriptsPage(PropertiesTarget& target);

    // The element index of the script shown, -1 when the form has none.
    LONG ShownScript() const { return m_script; }

protected:
    void ReadProperties() override;
    void WriteProperties() override;

    void OnScriptChosen();
    void OnRunModeChosen();
    void OnEditScript();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the script of the selected line; a warning when no line is selected.
    void ShowScript();
    ElementRecord* ScriptElement() const;

    LONG m_script = -1;
    EditedInt m_runMode;
    EditedText m_tag;
};
