#include "tools/formedit/form_edit_lists.h"

#include <map>

#include "core/vocab/form_properties.h"

namespace {

const std::vector<DWORD> kNoProperties;
const std::vector<LONG> kNoEvents;
const std::vector<LONG> kNoEventsRow = {NO_EVENTS_ROW};

const std::vector<DWORD> kFormProperties = {0, 1, 2, 3, 8, 14, 28, 20, 21, 9, 38, 39, 43, 52};
const std::vector<LONG> kFormEvents = {0, 1};

// Properties by element kind 0 to 23.
const std::vector<DWORD> kElementProperties[] = {
    {0, 1, 2, 3, 8, 6, 15, 27, 19, 43, 9, 55},
    {0, 1, 2, 3, 8, 5, 6, 15, 19, 43, 55},
    {0, 1, 2, 3, 8, 6, 15, 19, 43, 55},
    {0, 1, 2, 3, 8, 15, 16, 32, 19},
    {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 55},
    {0, 1, 2, 3, 8, 6, 15, 16, 32, 34, 17, 19, 13},
    {0, 1, 2, 3, 6, 11, 28, 30, 19, 15, 43, 55},
    {0, 1, 2, 3, 6, 15, 19, 28, 43, 55},
    {0, 1, 2, 3, 8, 6, 19},
    {0, 1, 2, 3, 8, 5, 6, 15},
    {0, 1, 2, 3, 9, 13, 28, 19},
    {0, 1, 2, 3, 8, 15, 16, 32, 19, 20, 21, 22, 23, 53, 54},
    {0, 15, 8},
    {0, 1, 15, 8, 31, 29},
    {0, 1},
    {0, 1, 2, 3, 6, 15, 19, 28},
    {28, 43},
    {0, 1, 2, 3, 6, 15, 19, 40, 41, 42, 30, 43, 47, 48, 49, 28, 16, 20, 23, 21, 22},
    {0, 1, 2, 3, 19, 43},
    {0, 1, 15, 8, 50, 29},
    {0, 1, 2, 3, 6, 15, 19, 43, 28, 36},
    {0, 1, 2, 3, 6, 15, 19, 43, 28},
    {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 52, 55},
    {0, 1, 2, 3, 6, 28, 30, 41, 19, 15, 43, 52, 53, 54, 55},
};

// Events by element kind 0 to 23.
const std::vector<LONG> kElementEvents[] = {
    {10, 11, 12}, {9, 11, 12},    {7, 8, 11, 12},   kNoEventsRow,
    {11, 12},     {11, 12},       {13, 14, 11, 12}, {16, 6, 15, 11, 12},
    kNoEventsRow, kNoEventsRow,   kNoEventsRow,     kNoEventsRow,
    kNoEvents,    {17},           kNoEventsRow,     {18},
    {19},         {11, 12, 2, 3}, kNoEventsRow,     kNoEventsRow,
    {11, 12},     kNoEventsRow,   {11, 12},         {11, 12, 2, 3},
};

constexpr LONG kLastKind = 23;

const std::map<DWORD, LONG> kPropertyNames = {
    {0, 598},  {1, 599},  {2, 600},  {3, 601},  {5, 603},  {6, 604},  {8, 605},  {9, 606},  {11, 608},
    {13, 610}, {14, 611}, {15, 612}, {16, 613}, {17, 614}, {19, 616}, {20, 617}, {21, 618}, {22, 619},
    {23, 620}, {27, 624}, {28, 625}, {29, 626}, {30, 627}, {31, 628}, {32, 629}, {34, 631}, {36, 633},
    {38, 635}, {39, 636}, {40, 637}, {41, 638}, {42, 639}, {43, 640}, {47, 670}, {48, 671}, {49, 672},
    {50, 674}, {52, 697}, {53, 708}, {54, 709}, {55, 721},
};
constexpr LONG kFormPictureName = 664;

const std::map<LONG, LONG> kEventNames = {
    {0, 410},
    {1, 411},
    {2, 412},
    {3, 413},
    {6, 416},
    {7, 417},
    {8, 418},
    {9, 419},
    {10, 420},
    {11, 431},
    {12, 432},
    {13, 433},
    {14, 434},
    {15, 463},
    {16, 464},
    {17, 475},
    {18, 540},
    {19, 541},
    {NO_EVENTS_ROW, NO_EVENTS_MESSAGE},
};

// The form's text properties.
bool is_form_text_property(DWORD property) {
    switch (property) {
    case 8:
    case 9:
    case 20:
    case 38:
    case 43:
    case 52:
        return true;
    default:
        return false;
    }
}

} // namespace

const std::vector<DWORD>& OfferedProperties(LONG kind) {
    if (kind == FORM_KIND_ROW) return kFormProperties;
    if (kind < 0 || kind > kLastKind) return kNoProperties;
    return kElementProperties[kind];
}

const std::vector<LONG>& OfferedEvents(LONG kind) {
    if (kind == FORM_KIND_ROW) return kFormEvents;
    if (kind < 0 || kind > kLastKind) return kNoEvents;
    return kElementEvents[kind];
}

LONG PropertyNameMessage(DWORD property, bool ofForm) {
    if (ofForm && property == 9) return kFormPictureName;
    const auto found = kPropertyNames.find(property);
    return found == kPropertyNames.end() ? 0 : found->second;
}

LONG EventNameMessage(LONG event) {
    const auto found = kEventNames.find(event);
    return found == kEventNames.end() ? 0 : found->second;
}

bool IsTextValue(DWORD property, bool ofForm) {
    return ofForm ? is_form_text_property(property) : IsTextProperty(property) != 0;
}

const std::vector<ListRow>& KindListRows() {
    static const std::vector<ListRow> rows = {
        {644, 0},  {645, 1},  {646, 2},  {647, 3},  {648, 4},
        {649, 5},  {650, 6},  {651, 7},  {652, 8},  {653, FORM_KIND_ROW},
        {654, 9},  {655, 10}, {656, 11}, {657, 12}, {658, 13},
        {659, 14}, {674, 19}, {660, 15}, {661, 16}, {662, 17},
        {663, 18}, {692, 20}, {693, 21}, {695, 22}, {707, 23},
    };
    return rows;
}

const std::vector<ListRow>& AddKindRows(bool menuKinds) {
    static const std::vector<ListRow> ordinary = {
        {644, 0},  {645, 1},  {646, 2},  {647, 3},  {648, 4},  {650, 6},  {651, 7},  {652, 8},  {655, 10},
        {656, 11}, {660, 15}, {661, 16}, {662, 17}, {663, 18}, {692, 20}, {693, 21}, {695, 22}, {707, 23},
    };
    static const std::vector<ListRow> menu = {{657, 12}, {658, 13}, {659, 14}, {674, 19}};
    return menuKinds ? menu : ordinary;
}
