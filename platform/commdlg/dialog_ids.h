// The numbers of the common dialogs' templates and controls (the documented values, which programs and test
// scripts use to find a control). The template texts (templates.cpp) know the same names: each range below is
// given to the resource compiler as name + number ("stc1" to "stc32", ...), so every number lives here only.
#pragma once

// Templates of the layer's resource module "commdlg".
constexpr int FILEOPENORD = 1536;
constexpr int MULTIFILEOPENORD = 1537;
constexpr int PRINTDLGORD = 1538;
constexpr int PRNSETUPDLGORD = 1539;
constexpr int FONTDLGORD = 1543;
constexpr int PAGESETUPDLGORD = 1546;
constexpr int DLG_COLOR = 10;
// The data-source dialog and the making of a DSN file in it.
constexpr int SELECTDSNDLG = 1700;
constexpr int NEWDSNDLG = 1701;
// The data-source dialog's pages.
constexpr int DSN_TABS = 1702;

// Control ranges: the first number of each kind.
constexpr int kPushButtonBase = 0x0400; // psh1 to psh16
constexpr int kCheckBoxBase = 0x0410;   // chx1 to chx16
constexpr int kRadioBase = 0x0420;      // rad1 to rad16
constexpr int kGroupBase = 0x0430;      // grp1 to grp4
constexpr int kFrameBase = 0x0434;      // frm1 to frm4
constexpr int kRectBase = 0x0438;       // rct1 to rct4
constexpr int kIconBase = 0x043C;       // ico1 to ico4
constexpr int kStaticBase = 0x0440;     // stc1 to stc32
constexpr int kListBase = 0x0460;       // lst1 to lst16
constexpr int kComboBase = 0x0470;      // cmb1 to cmb16
constexpr int kEditBase = 0x0480;       // edt1 to edt16
constexpr int kScrollBase = 0x0490;     // scr1 to scr8

struct ControlRange {
    const char* prefix;
    int first;
    int count;
};
constexpr ControlRange kControlRanges[] = {
    {"psh", kPushButtonBase, 16}, {"chx", kCheckBoxBase, 16}, {"rad", kRadioBase, 16},
    {"grp", kGroupBase, 4},       {"frm", kFrameBase, 4},     {"rct", kRectBase, 4},
    {"ico", kIconBase, 4},        {"stc", kStaticBase, 32},   {"lst", kListBase, 16},
    {"cmb", kComboBase, 16},      {"edt", kEditBase, 16},     {"scr", kScrollBase, 8},
};

constexpr int psh1 = kPushButtonBase, psh2 = psh1 + 1, psh3 = psh1 + 2, psh4 = psh1 + 3, psh15 = psh1 + 14;
constexpr int pshHelp = psh15;
constexpr int chx1 = kCheckBoxBase, chx2 = chx1 + 1;
constexpr int rad1 = kRadioBase, rad2 = rad1 + 1, rad3 = rad1 + 2, rad4 = rad1 + 3;
constexpr int grp1 = kGroupBase, grp2 = grp1 + 1, grp3 = grp1 + 2, grp4 = grp1 + 3;
constexpr int rct1 = kRectBase;
constexpr int stc1 = kStaticBase, stc2 = stc1 + 1, stc3 = stc1 + 2, stc4 = stc1 + 3, stc5 = stc1 + 4,
              stc6 = stc1 + 5, stc7 = stc1 + 6, stc8 = stc1 + 7, stc9 = stc1 + 8, stc10 = stc1 + 9,
              stc11 = stc1 + 10, stc12 = stc1 + 11, stc13 = stc1 + 12, stc14 = stc1 + 13, stc15 = stc1 + 14,
              stc16 = stc1 + 15, stc17 = stc1 + 16, stc18 = stc1 + 17;
constexpr int lst1 = kListBase, lst2 = lst1 + 1;
constexpr int cmb1 = kComboBase, cmb2 = cmb1 + 1, cmb3 = cmb1 + 2, cmb4 = cmb1 + 3, cmb5 = cmb1 + 4;
constexpr int edt1 = kEditBase, edt2 = edt1 + 1, edt3 = edt1 + 2, edt4 = edt1 + 3, edt5 = edt1 + 4,
              edt6 = edt1 + 5, edt7 = edt1 + 6;

// The colour dialog's own controls.
constexpr int COLOR_LUMSCROLL = 702;
constexpr int COLOR_HUE = 703;
constexpr int COLOR_SAT = 704;
constexpr int COLOR_LUM = 705;
constexpr int COLOR_RED = 706;
constexpr int COLOR_GREEN = 707;
constexpr int COLOR_BLUE = 708;
constexpr int COLOR_CURRENT = 709;
constexpr int COLOR_RAINBOW = 710;
constexpr int COLOR_SAVE = 711;
constexpr int COLOR_ADD = 712;
constexpr int COLOR_SOLID = 713;
constexpr int COLOR_TUNE = 714;
constexpr int COLOR_MIX = 719;
constexpr int COLOR_BOX1 = 720;
constexpr int COLOR_CUSTOM1 = 721;
constexpr int COLOR_HUEACCEL = 723;
constexpr int COLOR_SATACCEL = 724;
constexpr int COLOR_LUMACCEL = 725;
constexpr int COLOR_REDACCEL = 726;
constexpr int COLOR_GREENACCEL = 727;
constexpr int COLOR_BLUEACCEL = 728;
constexpr int COLOR_SOLID_LEFT = 730;
constexpr int COLOR_SOLID_RIGHT = 731;
