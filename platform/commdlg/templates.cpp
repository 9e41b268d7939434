// The templates of the common dialogs, in the resource text format (resources/README.md), compiled into the
// layer's resource module "commdlg" when a common dialog is first shown. The control names (stc1, lst1, ...,
// COLOR_BOX1) and template numbers come from dialog_ids.h.
#include <cstdio>
#include <string>

#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/resources/resource_script.h"

namespace {

// The printer and its description, at the top of the print and the printer-setup dialogs.
constexpr const char* kPrinterGroup = R"rct(
    control Button grp4 "Printer" 8 4 272 84 BS_GROUPBOX | WS_GROUP
    control Static stc6 "&Name:" 16 20 34 9
    control ComboBox cmb4 "" 52 18 152 120 CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP
    control Static stc8 "Status:" 16 36 34 9 SS_NOPREFIX
    control Static stc12 "" 52 36 220 9 SS_NOPREFIX | SS_LEFTNOWORDWRAP
    control Static stc7 "Type:" 16 48 34 9 SS_NOPREFIX
    control Static stc11 "" 52 48 220 9 SS_NOPREFIX | SS_LEFTNOWORDWRAP
    control Static stc10 "Where:" 16 60 34 9 SS_NOPREFIX
    control Static stc14 "" 52 60 220 9 SS_NOPREFIX | SS_LEFTNOWORDWRAP
    control Static stc9 "Comment:" 16 72 34 9 SS_NOPREFIX
    control Static stc13 "" 52 72 152 9 SS_NOPREFIX | SS_LEFTNOWORDWRAP
)rct";

// The templates, as one resource text.
std::string templates_text() {
    // The text is one string in three pieces, with kPrinterGroup spliced in after the font lines
    // of PRINTDLGORD and PRNSETUPDLGORD. Both dialogs lay out their own controls round it: its
    // group box starts at 4 and is 84 high, so it ends at 88, and the next boxes begin at 92. Its
    // combo box ends at 52 + 152 = 204, which leaves room for psh2 and chx1 at 212 in PRINTDLGORD.
    // Moving or growing anything in the shared part therefore means checking both dialogs. The
    // std::string round kPrinterGroup is needed, since + cannot join a literal to a plain char
    // pointer.
    return R"rct(
# Open and save file: the file name with the files of the folder, the folders from the drive's root down to the
# open one and its subfolders, the kinds of files and the drives.
dialog FILEOPENORD 36 24 268 134
    caption "Open"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
    control Static stc3 "File &name:" 6 6 76 9
    control Edit edt1 "" 6 16 90 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP
    control ListBox lst1 "" 6 32 90 68 WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_TABSTOP
    control Static -1 "&Folders:" 110 6 96 9
    control ListBox lst2 "" 110 32 92 68 WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_TABSTOP
    control Static stc1 "" 110 16 96 9 SS_NOPREFIX | SS_LEFTNOWORDWRAP
    control Static stc2 "List files of &type:" 6 104 90 9
    control ComboBox cmb1 "" 6 114 90 96 CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP
    control Static stc4 "Dri&ves:" 110 104 92 9
    control ComboBox cmb2 "" 110 114 92 68 CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP
    control Button IDOK "OK" 208 6 56 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 208 24 56 14 WS_TABSTOP
    control Button pshHelp "&Help" 208 46 56 14 WS_TABSTOP
    control Button chx1 "&Read only" 208 68 56 12 BS_AUTOCHECKBOX | WS_TABSTOP
end

# Colour: the basic and custom colours on the left; opened fully, the spectrum with its luminance bar, the colour
# chosen and its components on the right. The swatch areas are drawn by the dialog over hidden placeholders.
dialog DLG_COLOR 2 0 298 184
    caption "Color"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
    control Static -1 "&Basic colors:" 4 4 140 9
    control Static COLOR_BOX1 "" 4 14 140 86 ~WS_VISIBLE
    control Static -1 "&Custom colors:" 4 104 140 9
    control Static COLOR_CUSTOM1 "" 4 114 140 28 ~WS_VISIBLE
    control Button COLOR_MIX "&Define Custom Colors >>" 4 148 140 14 WS_TABSTOP | WS_GROUP
    control Button IDOK "OK" 4 166 44 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 52 166 44 14 WS_TABSTOP
    control Button pshHelp "&Help" 100 166 44 14 WS_TABSTOP
    control Static COLOR_RAINBOW "" 152 4 118 116 ~WS_VISIBLE
    control Static COLOR_LUMSCROLL "" 280 4 8 116 ~WS_VISIBLE
    control Static COLOR_CURRENT "" 152 124 40 26 ~WS_VISIBLE
    control Static COLOR_SOLID_LEFT "Color|Sol&id" 152 151 40 9
    control Static COLOR_HUEACCEL "Hu&e:" 194 126 20 9 SS_RIGHT
    control Edit COLOR_HUE "" 216 124 18 12 WS_BORDER | ES_NUMBER | WS_TABSTOP | WS_GROUP
    control Static COLOR_SATACCEL "&Sat:" 194 140 20 9 SS_RIGHT
    control Edit COLOR_SAT "" 216 138 18 12 WS_BORDER | ES_NUMBER | WS_TABSTOP
    control Static COLOR_LUMACCEL "&Lum:" 194 154 20 9 SS_RIGHT
    control Edit COLOR_LUM "" 216 152 18 12 WS_BORDER | ES_NUMBER | WS_TABSTOP
    control Static COLOR_REDACCEL "&Red:" 240 126 26 9 SS_RIGHT
    control Edit COLOR_RED "" 268 124 18 12 WS_BORDER | ES_NUMBER | WS_TABSTOP
    control Static COLOR_GREENACCEL "&Green:" 240 140 26 9 SS_RIGHT
    control Edit COLOR_GREEN "" 268 138 18 12 WS_BORDER | ES_NUMBER | WS_TABSTOP
    control Static COLOR_BLUEACCEL "Bl&ue:" 240 154 26 9 SS_RIGHT
    control Edit COLOR_BLUE "" 268 152 18 12 WS_BORDER | ES_NUMBER | WS_TABSTOP
    control Button COLOR_ADD "&Add to Custom Colors" 152 166 142 14 WS_TABSTOP | WS_GROUP
end

# Font: face, style and size lists, the effects and colour, a sample and a line about the font.
dialog FONTDLGORD 13 54 264 147
    caption "Font"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
    control Static stc1 "&Font:" 6 3 94 9
    control ComboBox cmb1 "" 6 13 94 54 CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_SORT | CBS_HASSTRINGS | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP
    control Static stc2 "Font st&yle:" 108 3 64 9
    control ComboBox cmb2 "" 108 13 64 54 CBS_SIMPLE | CBS_HASSTRINGS | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP
    control Static stc3 "&Size:" 179 3 32 9
    control ComboBox cmb3 "" 179 13 32 54 CBS_SIMPLE | CBS_HASSTRINGS | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP
    control Button IDOK "OK" 218 6 40 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 218 23 40 14 WS_TABSTOP
    control Button psh3 "&Apply" 218 40 40 14 WS_TABSTOP
    control Button pshHelp "&Help" 218 57 40 14 WS_TABSTOP
    control Button grp1 "Effects" 6 72 84 34 BS_GROUPBOX | WS_GROUP
    control Button chx1 "Stri&keout" 10 82 64 10 BS_AUTOCHECKBOX | WS_TABSTOP
    control Button chx2 "&Underline" 10 94 64 10 BS_AUTOCHECKBOX
    control Static stc4 "&Color:" 6 110 30 9
    control ComboBox cmb4 "" 6 120 84 100 CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP
    control Button grp2 "Sample" 98 72 160 49 BS_GROUPBOX | WS_GROUP
    control Static stc5 "" 104 81 148 36 ~WS_VISIBLE
    control Static stc6 "" 98 126 160 18 SS_NOPREFIX
end

# Print: the printer with its description, print to file, the range of pages and the copies.
dialog PRINTDLGORD 32 32 288 186
    caption "Print"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
)rct" + std::string(kPrinterGroup) +
           R"rct(
    control Button psh2 "&Properties" 212 17 60 14 WS_TABSTOP | WS_GROUP
    control Button chx1 "Print to fi&le" 212 71 60 12 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
    control Button grp1 "Print range" 8 92 144 64 BS_GROUPBOX
    control Button rad1 "&All" 16 106 64 12 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
    control Button rad3 "Pa&ges" 16 122 34 12 BS_AUTORADIOBUTTON
    control Button rad2 "&Selection" 16 138 64 12 BS_AUTORADIOBUTTON
    control Static stc2 "&from:" 50 124 22 9 SS_RIGHT
    control Edit edt1 "" 74 122 26 12 WS_BORDER | ES_NUMBER | WS_TABSTOP | WS_GROUP
    control Static stc3 "&to:" 100 124 16 9 SS_RIGHT
    control Edit edt2 "" 118 122 26 12 WS_BORDER | ES_NUMBER | WS_TABSTOP
    control Button grp2 "Copies" 160 92 120 64 BS_GROUPBOX
    control Static stc5 "Number of &copies:" 168 108 70 9
    control Edit edt3 "" 240 106 32 12 WS_BORDER | ES_NUMBER | WS_TABSTOP | WS_GROUP
    control Button chx2 "C&ollate" 168 132 64 12 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
    control Button pshHelp "&Help" 8 164 48 14 WS_TABSTOP | WS_GROUP
    control Button IDOK "OK" 180 164 48 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 232 164 48 14 WS_TABSTOP
end

# Print setup: the printer, the paper and its source, the orientation.
dialog PRNSETUPDLGORD 30 30 288 170
    caption "Print Setup"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
)rct" + std::string(kPrinterGroup) +
           R"rct(
    control Button grp2 "Paper" 8 92 164 50 BS_GROUPBOX
    control Static stc2 "Si&ze:" 16 108 36 9
    control ComboBox cmb2 "" 52 106 112 120 CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP
    control Static stc3 "&Source:" 16 124 36 9
    control ComboBox cmb3 "" 52 122 112 60 CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP
    control Button grp1 "Orientation" 180 92 100 50 BS_GROUPBOX
    control Button rad1 "P&ortrait" 188 106 84 12 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
    control Button rad2 "L&andscape" 188 122 84 12 BS_AUTORADIOBUTTON
    control Button pshHelp "&Help" 8 150 48 14 WS_TABSTOP | WS_GROUP
    control Button IDOK "OK" 180 150 48 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 232 150 48 14 WS_TABSTOP
end

# Page setup: a sample of the page, the paper and its source, the orientation and the margins.
dialog PAGESETUPDLGORD 32 32 240 240
    caption "Page Setup"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
    control Static rct1 "" 80 8 80 80 ~WS_VISIBLE
    control Button grp2 "Paper" 8 96 224 50 BS_GROUPBOX
    control Static stc2 "Si&ze:" 16 110 36 9
    control ComboBox cmb2 "" 52 108 172 120 CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP
    control Static stc3 "&Source:" 16 128 36 9
    control ComboBox cmb3 "" 52 126 172 60 CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP
    control Button grp1 "Orientation" 8 150 64 62 BS_GROUPBOX
    control Button rad1 "P&ortrait" 14 166 54 12 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
    control Button rad2 "L&andscape" 14 184 54 12 BS_AUTORADIOBUTTON
    control Button grp4 "Margins" 80 150 152 62 BS_GROUPBOX
    control Static stc15 "&Left:" 88 166 28 9
    control Edit edt4 "" 118 164 32 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP
    control Static stc16 "&Right:" 160 166 30 9
    control Edit edt6 "" 192 164 32 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Static stc17 "&Top:" 88 186 28 9
    control Edit edt5 "" 118 184 32 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Static stc18 "&Bottom:" 160 186 30 9
    control Edit edt7 "" 192 184 32 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Button IDOK "OK" 76 220 48 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 128 220 48 14 WS_TABSTOP
    control Button psh3 "&Printer..." 184 220 48 14 WS_TABSTOP
    control Button pshHelp "&Help" 8 220 48 14 WS_TABSTOP
end

# Select Data Source: the file data sources of a folder (the DSN files listed, the name of the one chosen, New...
# and Browse...) and the machine data sources, on two pages of one tab control.
dialog SELECTDSNDLG 20 20 272 206
    caption "Select Data Source"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
    control Static stc1 "Look &in:" 12 24 36 9
    control Edit edt1 "" 50 22 150 12 WS_BORDER | ES_AUTOHSCROLL | ES_READONLY
    control Button psh2 "&Browse..." 206 21 54 14 WS_TABSTOP
    control ListBox lst1 "" 12 40 248 108 WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS | WS_TABSTOP
    control Static stc2 "&DSN Name:" 12 156 40 9
    control Edit edt2 "" 54 154 146 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Button psh1 "&New..." 206 153 54 14 WS_TABSTOP
    control ListBox lst2 "" 12 24 248 124 WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_USETABSTOPS | WS_TABSTOP | ~WS_VISIBLE
    control Static stc3 "User data sources belong to the user; system data sources to everyone on this machine." 12 154 248 18 ~WS_VISIBLE
    control Button IDOK "OK" 156 188 54 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 214 188 54 14 WS_TABSTOP
    # Made last, so that it lies under the pages' controls.
    control "SysTabControl32" DSN_TABS "" 4 4 264 178 WS_TABSTOP
end

# Create New Data Source: the driver, the name of the DSN file and the driver's keywords, one KEY=value a line.
dialog NEWDSNDLG 30 30 240 200
    caption "Create New Data Source"
    style DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    font 8 "MS Sans Serif"
    control Static stc1 "Select a &driver for which you want to set up a data source:" 6 6 228 9
    control ListBox lst1 "" 6 16 228 60 WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS | WS_TABSTOP
    control Static stc2 "&Save it as:" 6 82 50 9
    control Edit edt1 "" 60 80 174 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Static stc3 "The driver's &keywords, one KEY=value a line:" 6 98 228 9
    control Edit edt2 "" 6 108 228 68 WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP
    control Button IDOK "Finish" 126 182 52 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 182 182 52 14 WS_TABSTOP
end
)rct";
}

} // namespace

// Hands out the module that holds the templates, building it on the first call and returning the
// same handle from then on. The build goes in a fixed order: fill the table of names, add the text
// that uses those names, then finish the build and register the result. A failed build yields a
// null HMODULE, so callers have to be ready for one. To add a dialog, put its template into
// templates_text and its name into the table below, together with the names of its controls that
// no numbered range covers.
HMODULE commdlg_module() {
    // The lambda is the initialiser of a local static, so the language runs it once, at the first
    // call, and makes other threads that arrive meanwhile wait for it. Whatever it returns is kept
    // for the life of the program, the null handle of a failure included: a later call does not
    // try again. Nothing inside the lambda may call commdlg_module, because entering the
    // initialisation again from the same thread is undefined behaviour. The table of names and the
    // text are locals and temporaries, gone once the handle is stored.
    static HMODULE module = [] {
        ResourceBuild build;
        // Enters the numbered control names, one run for each range. Names count from 1 while the
        // offset counts from 0, so the first name of a range gets r.first itself. With the prefix
        // stc, a first of 100 and a count of 3, say, the loop would enter stc1 = 100, stc2 = 101
        // and stc3 = 102. A number beyond its range's count gets no entry from here, so the count
        // in kControlRanges has to grow before a template can use a higher one.
        for (const ControlRange& r : kControlRanges)
            for (int i = 0; i < r.count; ++i)
                build.names[r.prefix + std::to_string(i + 1)] = r.first + i;
        // The names entered one by one instead of through a range. The template text is only a
        // string to the compiler, so the link between a name written there and its constant has to
        // be made by hand: each row pairs the spelling with the value. A misspelt string compiles
        // all the same, and a constant renamed in dialog_ids.h needs its string and the templates
        // changed along with it. Dialog names and control names share the one table. IDOK,
        // IDCANCEL and the style names used in the text are not entered here.
        const std::pair<const char*, int> named[] = {
            {"FILEOPENORD", FILEOPENORD},
            {"FONTDLGORD", FONTDLGORD},
            {"PRINTDLGORD", PRINTDLGORD},
            {"PRNSETUPDLGORD", PRNSETUPDLGORD},
            {"PAGESETUPDLGORD", PAGESETUPDLGORD},
            {"DLG_COLOR", DLG_COLOR},
            {"SELECTDSNDLG", SELECTDSNDLG},
            {"NEWDSNDLG", NEWDSNDLG},
            {"DSN_TABS", DSN_TABS},
            {"pshHelp", pshHelp},
            {"COLOR_HUE", COLOR_HUE},
            {"COLOR_SAT", COLOR_SAT},
            {"COLOR_LUM", COLOR_LUM},
            {"COLOR_RED", COLOR_RED},
            {"COLOR_GREEN", COLOR_GREEN},
            {"COLOR_BLUE", COLOR_BLUE},
            {"COLOR_CURRENT", COLOR_CURRENT},
            {"COLOR_RAINBOW", COLOR_RAINBOW},
            {"COLOR_LUMSCROLL", COLOR_LUMSCROLL},
            {"COLOR_ADD", COLOR_ADD},
            {"COLOR_MIX", COLOR_MIX},
            {"COLOR_BOX1", COLOR_BOX1},
            {"COLOR_CUSTOM1", COLOR_CUSTOM1},
            {"COLOR_HUEACCEL", COLOR_HUEACCEL},
            {"COLOR_SATACCEL", COLOR_SATACCEL},
            {"COLOR_LUMACCEL", COLOR_LUMACCEL},
            {"COLOR_REDACCEL", COLOR_REDACCEL},
            {"COLOR_GREENACCEL", COLOR_GREENACCEL},
            {"COLOR_BLUEACCEL", COLOR_BLUEACCEL},
            {"COLOR_SOLID_LEFT", COLOR_SOLID_LEFT},
        };
        // These rows go in after the ranges, so a name present in both would end with the value
        // given here. The order of the two loops matters only for such a name, but both have to be
        // done before the text is added, because the text refers to its dialogs and controls by
        // name.
        for (const auto& [name, value] : named)
            build.names[name] = value;
        // Passed by address to resource_build_add and read only when that call reports failure.
        std::string error;
        // A result other than 0 counts as failure. The table has to be full by now, since a name
        // such as SELECTDSNDLG or DSN_TABS in the text stands for a number that the table in build
        // supplies. The templates go in as one text in one call, so an error in one of them costs
        // the whole module, not just the dialog it belongs to.
        if (resource_build_add(&build, templates_text(), "commdlg templates", ".", &error) != 0) {
            // The program carries on after the message: the failure reaches the caller only as the
            // null handle returned next. As that handle becomes the value of the static, the
            // message is printed once, however often the module is asked for.
            std::fprintf(stderr, "%s\n", error.c_str());
            return HMODULE{};
        }
        // Reached only after the text was added without failure, so a set of templates that failed
        // to build is never registered. Because the lambda runs once, the name commdlg is
        // registered at most once from here.
        return register_resource_module("commdlg", resource_build_finish(build));
    }();
    // From the second call on, this is all that runs apart from the check that the static is
    // initialised, so callers can ask for the module each time instead of keeping a copy of the
    // handle.
    return module;
}
