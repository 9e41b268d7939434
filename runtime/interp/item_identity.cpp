/*
 * Takes the kind and name from a record header, keeps them by record position in a sorted vector,
 * compares two such identities, and words the message for a reference whose item is gone. Add and
 * Find both search by halving, so they depend on the ascending order that Add keeps.
 */
#include "runtime/interp/item_identity.h"

#include <algorithm>
#include <cstring>

#include "core/messages/message_file.h"
#include "platform/base/byte_order.h"

namespace {

// Messages that name what the run meant, by kind.
constexpr long MESSAGE_REMOVED_VERB = 52150;
constexpr long MESSAGE_REMOVED_NOUN = 52151;
constexpr long MESSAGE_REMOVED_FILE = 52152;
constexpr long MESSAGE_REMOVED_FORM = 52153;
constexpr long MESSAGE_REMOVED_EVENT_VERB = 52154;

// Whether the name is the one an item gets when its name is removed: a zero byte, then its position.
bool removed_name_of(const BYTE* name, DWORD key) {
    // For key 0x1234 the name starts with the bytes 00 34 12 00 00.
    return name[0] == 0 && read_le32(name + 1) == key;
}

} // namespace

bool item_identity_of(const BYTE* header, size_t length, ItemIdentity* identity) {
    if (length < ITEM_HEADER_SIZE) return false;
    // Marks are dropped so that a record whose marks alone changed still compares equal in
    // same_item.
    identity->kindWord = item_clear_marks(read_le32(header));
    std::memcpy(identity->name, header + 4, ITEM_NAME_SIZE);
    return true;
}

bool same_item(const ItemIdentity& expected, const ItemIdentity& found, DWORD key) {
    // The kind must match even when a name was removed, since a removed name tells nothing about
    // the kind.
    if (expected.kindWord != found.kindWord) return false;
    // The names may have been removed before either was read: the one read first may still hold the name.
    return std::memcmp(expected.name, found.name, ITEM_NAME_SIZE) == 0 || removed_name_of(found.name, key) ||
           removed_name_of(expected.name, key);
}

void ItemReferences::Add(DWORD key, const ItemIdentity& identity) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const std::pair<DWORD, ItemIdentity>& e, DWORD k) { return e.first < k; });
    // A key noted twice keeps one entry, with the later identity.
    if (at != entries_.end() && at->first == key)
        at->second = identity;
    else
        entries_.insert(at, {key, identity});
}

const ItemIdentity* ItemReferences::Find(DWORD key) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const std::pair<DWORD, ItemIdentity>& e, DWORD k) { return e.first < k; });
    // The search stops at the first key not below the one sought: with entries 10 and 30, looking
    // for 20 lands on 30, so equality is checked too.
    return at != entries_.end() && at->first == key ? &at->second : nullptr;
}

std::string removed_item_text(const ItemIdentity& expected, DWORD key) {
    const DWORD kind = item_kind(expected.kindWord);
    const bool event = item_is_event_verb(expected.kindWord);
    const long message = event                    ? MESSAGE_REMOVED_EVENT_VERB
                         : kind == ITEM_USER_NOUN ? MESSAGE_REMOVED_NOUN
                         : kind == ITEM_USER_FILE ? MESSAGE_REMOVED_FILE
                         : kind == ITEM_USER_FORM ? MESSAGE_REMOVED_FORM
                                                  : MESSAGE_REMOVED_VERB;
    std::string text = CMessageFile().LoadText(message);
    // A name may fill its whole field without a closing zero, so its length is capped; a removed
    // name starts with zero and leaves only the position.
    if (!event && expected.name[0] != 0)
        text += std::string(reinterpret_cast<const char*>(expected.name),
                            strnlen(reinterpret_cast<const char*>(expected.name), ITEM_NAME_SIZE)) +
                " ";
    return text + "(" + std::to_string(key) + ")";
}
