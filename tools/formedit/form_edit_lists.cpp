/*
 * Tells the form editor which properties and events each element kind offers and which messages
 * name them. The lists of element kinds are built once from the shared table of kinds, while the
 * form itself, asked for as FORM_KIND_ROW, has fixed lists. Unknown kinds yield empty lists and
 * unknown names yield 0, so callers can ask without checking first. The rows for the kind lists
 * are also built on first use and handed out by reference.
 */
#include "tools/formedit/form_edit_lists.h"

#include <map>

#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"

namespace {

// OfferedProperties and OfferedEvents return references to the two empty lists, so these must live
// as long as the program. The third is copied into kinds without events.
const std::vector<DWORD> kNoProperties;
const std::vector<LONG> kNoEvents;
const std::vector<LONG> kNoEventsRow = {NO_EVENTS_ROW};

const std::vector<DWORD> kFormProperties = {PROPERTY_X,         PROPERTY_Y,
                                            PROPERTY_WIDTH,     PROPERTY_HEIGHT,
                                            PROPERTY_TEXT,      PROPERTY_HELP_ID,
                                            PROPERTY_STYLE,     PROPERTY_FONT_NAME,
                                            PROPERTY_FONT_SIZE, PROPERTY_FILE_NAME,
                                            PROPERTY_WAVE_FILE, PROPERTY_SPLASH_DELAY,
                                            PROPERTY_TAG,       PROPERTY_BACKGROUND_COLOUR};
const std::vector<LONG> kFormEvents = {0, 1};

// The lists of each element kind, made once from the kinds' table: a kind without events offers the row
// that says so, but for the menu (12), whose list of events stays empty.
struct KindLists {
    std::vector<DWORD> properties;
    std::vector<LONG> events;
};

const KindLists& lists_of(const ElementKindInfo& info) {
    static const std::vector<KindLists> lists = [] {
        std::vector<KindLists> made;
        for (const ElementKindInfo& kind : element_kinds()) {
            KindLists l;
            l.properties.assign(kind.properties.begin(), kind.properties.end());
            l.events.assign(kind.events.begin(), kind.events.end());
            if (l.events.empty() && kind.kind != ELEMENT_MENU) l.events = kNoEventsRow;
            made.push_back(std::move(l));
        }
        return made;
    }();
    // Indexes by kind number although the list was filled in table order, so row k of
    // element_kinds() must describe kind k.
    return lists[info.kind];
}

// Message numbers by property; PropertyNameMessage turns a missing entry into 0. A property added
// to an offered list needs a row here to get a name.
const std::map<DWORD, LONG> kPropertyNames = {
    {PROPERTY_X, 598},
    {PROPERTY_Y, 599},
    {PROPERTY_WIDTH, 600},
    {PROPERTY_HEIGHT, 601},
    {PROPERTY_GROUP, 603},
    {PROPERTY_TAB_STOP, 604},
    {PROPERTY_TEXT, 605},
    {PROPERTY_FILE_NAME, 606},
    {PROPERTY_TAB_POSITIONS, 608},
    {PROPERTY_SCROLL_BARS, 610},
    {PROPERTY_HELP_ID, 611},
    {PROPERTY_ENABLED, 612},
    {PROPERTY_BORDER, 613},
    {PROPERTY_TEXT_LENGTH, 614},
    {PROPERTY_VISIBLE, 616},
    {PROPERTY_FONT_NAME, 617},
    {PROPERTY_FONT_SIZE, 618},
    {PROPERTY_FONT_WEIGHT, 619},
    {PROPERTY_FONT_STYLE, 620},
    {PROPERTY_DEFAULT_BUTTON, 624},
    {PROPERTY_STYLE, 625},
    {PROPERTY_CHECKED, 626},
    {PROPERTY_COLUMN_WIDTH, 627},
    {PROPERTY_EXIT, 628},
    {PROPERTY_ALIGNMENT, 629},
    {PROPERTY_INPUT_STYLE, 631},
    {PROPERTY_FORMAT, 633},
    {PROPERTY_WAVE_FILE, 635},
    {PROPERTY_SPLASH_DELAY, 636},
    {PROPERTY_ROWS, 637},
    {PROPERTY_COLUMNS, 638},
    {PROPERTY_ROW_HEIGHT, 639},
    {PROPERTY_TAG, 640},
    {PROPERTY_CELL_COLOUR, 670},
    {PROPERTY_HEADING_COLOUR, 671},
    {PROPERTY_BORDER_COLOUR, 672},
    {PROPERTY_SUBMENU_LEVEL, 674},
    {PROPERTY_BACKGROUND_COLOUR, 697},
    {PROPERTY_TEXT_BACKGROUND_COLOUR, 708},
    {PROPERTY_TEXT_COLOUR, 709},
    {PROPERTY_TOOLTIP, 721},
};
constexpr LONG kFormPictureName = 664;

// The keys have gaps: events 4 and 5 have no entry and give 0. NO_EVENTS_ROW is listed so that the
// placeholder gets its text through the same lookup as a real event.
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

// The form's text properties: the texts the text export writes in a form's block.
bool is_form_text_property(DWORD property) {
    // The range test must come first, as the property number is used directly as an index into the
    // table.
    return property < FORM_PROPERTY_COUNT && FORM_PROPERTY_ROWS[property].ofForms &&
           FORM_PROPERTY_ROWS[property].text;
}

} // namespace

const std::vector<DWORD>& OfferedProperties(LONG kind) {
    if (kind == FORM_KIND_ROW) return kFormProperties;
    // Negative kinds are sorted out before the cast, which would turn -1 into 4294967295.
    const ElementKindInfo* info = kind < 0 ? nullptr : element_kind_info(DWORD(kind));
    return info ? lists_of(*info).properties : kNoProperties;
}

const std::vector<LONG>& OfferedEvents(LONG kind) {
    if (kind == FORM_KIND_ROW) return kFormEvents;
    const ElementKindInfo* info = kind < 0 ? nullptr : element_kind_info(DWORD(kind));
    // An unknown kind gives an empty list, whereas a known kind without events, other than the
    // menu, gives the single row that says so.
    return info ? lists_of(*info).events : kNoEvents;
}

LONG PropertyNameMessage(DWORD property, bool ofForm) {
    // Tested before the map, which holds only the elements' name for this property: a form gets
    // message 664, an element 606.
    if (ofForm && property == PROPERTY_FILE_NAME) return kFormPictureName;
    const auto found = kPropertyNames.find(property);
    return found == kPropertyNames.end() ? 0 : found->second;
}

LONG EventNameMessage(LONG event) {
    const auto found = kEventNames.find(event);
    return found == kEventNames.end() ? 0 : found->second;
}

bool IsTextValue(DWORD property, bool ofForm) {
    // Forms and elements are judged by different tables, so the same property number can be text
    // for one and not for the other.
    return ofForm ? is_form_text_property(property) : IsTextProperty(property) != 0;
}

// Each row is a message and a kind number. The order is that of the list, not of the numbers: the
// form stands between 8 and 9, and kind 19 follows 14.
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
    // The kinds that can be created, each named as the editor's kinds list names it, those of menu forms
    // apart.
    static const auto rows = [](bool menu) {
        std::vector<ListRow> made;
        for (const ElementKindInfo& kind : element_kinds()) {
            // A kind without defaults cannot be created and is left out, as are the kinds of the
            // other sort of form.
            if (kind.defaults.empty() || kind.menu != menu) continue;
            // The result follows the order of element_kinds(); a kind with no row in KindListRows
            // does not appear.
            for (const ListRow& row : KindListRows())
                if (row.value == LONG(kind.kind)) made.push_back(row);
        }
        return made;
    };
    // Both lists are made on the first call, whichever is asked for, and later calls return the
    // same objects.
    static const std::vector<ListRow> ordinary = rows(false);
    static const std::vector<ListRow> menu = rows(true);
    return menuKinds ? menu : ordinary;
}
