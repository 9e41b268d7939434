// The indexes: B+ trees of index pages whose leaves map every record's key to its record
// address. Pages of one level form a doubly linked list in key order; an interior entry holds the
// lowest key of its child's subtree.
//
// Changes are written so that a kill between any two writes leaves an index that every search
// reads exactly, and that the next changes carry on from:
// - a split writes the new page first, then the page it came from (which now links to it), then
//   the back link of the page after, and only then the entry that names the new page in the
//   parent. Until that entry is written the new page is reached from the page before it: every
//   descent moves on to the next page of a level while the key lies at or beyond that page's
//   first key, and a step back that finds a back link left behind by a split follows the forward
//   links to the page that really comes before;
// - a key that changes the first key of a page (a new lowest key, or the first entry removed)
//   changes the entries that lead there first, from the top down, so that every key stays
//   reachable: keys below an entry's key go to the page before, which links on to this one;
// - a page that loses its last entry keeps it until the entry that names it is gone from its
//   parent; then the page after it takes its back link, the page before it its forward link, and
//   its page numbers are freed last.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/invariant.h"

struct VdfEngineCore::Promoted {
    DWORD page = 0;
    std::vector<BYTE> key;
};

namespace {

constexpr int kInserted = 0;
constexpr int kPresent = 1;
constexpr int kSplit = 2;

struct IndexShape {
    DWORD P, U, E, K, M;
    bool typed;
};

IndexShape shape_of(const VdfHeader& h, DWORD index) {
    const IndexDescriptor d = vdf_index_descriptor(h, index);
    return {h.indexPageSize(), h.indexPageUnits(), d.entryLength, d.keyLength, d.entriesPerPage, h.typed()};
}

BYTE* entry(BYTE* page, const IndexShape& s, DWORD i) {
    return page + VDF_INDEX_PAGE_HEADER + i * s.E;
}
const BYTE* key_of(const BYTE* page, const IndexShape& s, DWORD i) {
    return page + VDF_INDEX_PAGE_HEADER + i * s.E + 4;
}
DWORD count_of(const BYTE* page) {
    return read_le32(page + VDF_P_COUNT);
}
DWORD next_of(const BYTE* page) {
    return read_le32(page + VDF_P_NEXT);
}
DWORD prev_of(const BYTE* page) {
    return read_le32(page + VDF_P_PREV);
}
DWORD pointer_of(BYTE* page, const IndexShape& s, DWORD i) {
    return read_le32(entry(page, s, i));
}

// Whether an index has a root page exactly when it has levels, as every header read holds it.
bool root_matches_depth(const VdfHeader& h, DWORD index) {
    return (h.desc(index, VDF_D_ROOT_PAGE) == 0) == (h.desc(index, VDF_D_DEPTH) == 0);
}

} // namespace

void VdfEngineCore::ReadIndexPage(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer,
                                  int expectedLevel) {
    const IndexShape s = shape_of(block->header, index);
    ReadWholeIndexPage(block, page, buffer);
    std::memset(buffer + s.P, 0, s.E);
    // A page of the wrong level or with more entries than fit is not part of this tree.
    if (count_of(buffer) > s.M ||
        (expectedLevel >= 0 && read_le32(buffer + VDF_P_LEVEL) != DWORD(expectedLevel)))
        Fail(block, VDF_FATAL_LINK);
}

DWORD VdfEngineCore::MoveRight(VdfFileBlock* block, DWORD index, DWORD page, std::vector<BYTE>* buffer,
                               const BYTE* key, int level, DWORD* pos, int* r) {
    const IndexShape s = shape_of(block->header, index);
    std::vector<BYTE> right;
    for (DWORD steps = 0;; ++steps) {
        const DWORD count = count_of(buffer->data());
        *r = SearchPage(buffer->data(), key, s.E, s.K, count, s.typed, pos);
        const DWORD next = next_of(buffer->data());
        if (count == 0 || *pos + 1 != count || *r <= 0 || next == 0) return page;
        right.resize(s.P + s.E);
        ReadIndexPage(block, index, next, right.data(), level);
        if (count_of(right.data()) == 0 ||
            vdf_compare_keys(key_of(right.data(), s, 0), key, s.K, s.typed) > 0)
            return page;
        // The page after was split off this one and its parent does not name it yet.
        if (vdf_compare_keys(key_of(right.data(), s, 0), key_of(buffer->data(), s, count - 1), s.K,
                             s.typed) <= 0 ||
            steps > block->header.at(VDF_H_PAGES_IN_USE))
            Damage(block, VDF_FATAL_LINK,
                   "index %u page %u: its first key is not above the last key of page %u", index, next, page);
        buffer->swap(right);
        page = next;
    }
}

namespace {

bool search_mode(int mode) {
    return mode == VDF_SEARCH_EQUAL || mode == VDF_SEARCH_GREATER || mode == VDF_SEARCH_GREATER_OR_EQUAL ||
           mode == VDF_SEARCH_LESS || mode == VDF_SEARCH_LESS_OR_EQUAL;
}

} // namespace

DWORD VdfEngineCore::IndexSearch(VdfFileBlock* block, DWORD index, const BYTE* key, int mode,
                                 std::vector<BYTE>* entryKey, VdfLeafSpot* spot) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    DWORD page = h.desc(index, VDF_D_ROOT_PAGE);
    if (page == 0 || !search_mode(mode)) return 0;
    std::vector<BYTE> buf(s.P + s.E);
    int level = int(h.desc(index, VDF_D_DEPTH)) - 1;
    DWORD pos = 0;
    int r;
    for (;;) {
        ReadIndexPage(block, index, page, buf.data(), level);
        page = MoveRight(block, index, page, &buf, key, level, &pos, &r);
        if (level == 0) break;
        if (count_of(buf.data()) == 0)
            Damage(block, VDF_FATAL_LINK, "index %u page %u: an interior page without entries", index, page);
        page = pointer_of(buf.data(), s, pos);
        --level;
    }
    if (count_of(buf.data()) == 0) return 0;
    return PickEntry(block, index, key, mode, &buf, page, pos, r, entryKey, spot);
}

DWORD VdfEngineCore::ContinueSearch(VdfFileBlock* block, DWORD index, const BYTE* key, int mode,
                                    const VdfCursor& cursor, std::vector<BYTE>* entryKey, VdfLeafSpot* spot) {
    const VdfHeader& h = block->header;
    if (!cursor.valid || cursor.index != index || !search_mode(mode) || index >= h.indexCount() ||
        cursor.headerGeneration != block->headerGeneration ||
        !vdf_pages_in_groups(h, cursor.leaf, h.indexPageUnits()))
        return kCannotContinue;
    const IndexShape s = shape_of(h, index);
    // A search key that the key order holds equal to the cursor's is the same key in other bytes (a
    // number in another form, a text under another tag): the search goes on from the cursor too, so
    // that a walk by the keys its gets found does not descend from the root at every step.
    if (cursor.key.size() != s.K || vdf_compare_keys(cursor.key.data(), key, s.K, s.typed) != 0)
        return kCannotContinue;
    // The leaf must still hold the same entry in the same slot. Within a scan's run nothing is
    // written, so the leaf the last get of the run stood on is used as that get read it.
    std::vector<BYTE> buf;
    if (block->scanHolding && block->scanLeafPage == cursor.leaf && block->scanLeaf.size() == s.P + s.E) {
        buf.swap(block->scanLeaf);
    } else {
        buf.resize(s.P + s.E);
        ReadWholeIndexPage(block, cursor.leaf, buf.data());
    }
    block->scanLeafPage = 0;
    std::memset(buf.data() + s.P, 0, s.E);
    const DWORD count = count_of(buf.data());
    if (read_le32(buf.data() + VDF_P_LEVEL) != 0 || count > s.M || cursor.slot >= count ||
        pointer_of(buf.data(), s, cursor.slot) != cursor.address ||
        std::memcmp(entry(buf.data(), s, cursor.slot) + 4, cursor.key.data(), s.K) != 0)
        return kCannotContinue;
    VdfLeafSpot reached;
    const DWORD address =
        PickEntry(block, index, key, mode, &buf, cursor.leaf, cursor.slot, 0, entryKey, &reached);
    if (spot) *spot = reached;
    // What PickEntry leaves in the buffer is the leaf it stopped on.
    if (block->scanHolding && address != 0) {
        block->scanLeaf.swap(buf);
        block->scanLeafPage = reached.page;
    }
    return address;
}

DWORD VdfEngineCore::PickEntry(VdfFileBlock* block, DWORD index, const BYTE* key, int mode,
                               std::vector<BYTE>* page, DWORD pageNumber, DWORD pos, int r,
                               std::vector<BYTE>* entryKey, VdfLeafSpot* spot) {
    const IndexShape s = shape_of(block->header, index);
    std::vector<BYTE>& buf = *page;
    enum { NONE, HERE, NEXT, PREVIOUS } pick = NONE;
    switch (mode) {
    case VDF_SEARCH_EQUAL:
        pick = r == 0 ? HERE : NONE;
        break;
    case VDF_SEARCH_GREATER:
        pick = r < 0 ? HERE : NEXT;
        break;
    case VDF_SEARCH_GREATER_OR_EQUAL:
        pick = r <= 0 ? HERE : NEXT;
        break;
    case VDF_SEARCH_LESS:
        pick = r > 0 ? HERE : PREVIOUS;
        break;
    case VDF_SEARCH_LESS_OR_EQUAL:
        pick = r < 0 ? PREVIOUS : HERE;
        break;
    }
    if (pick == NONE) return 0;
    if (pick == NEXT) {
        if (pos + 1 < count_of(buf.data())) {
            ++pos;
        } else {
            const DWORD next = read_le32(buf.data() + VDF_P_NEXT);
            if (next == 0) return 0;
            std::vector<BYTE> after(s.P + s.E);
            ReadIndexPage(block, index, next, after.data(), 0);
            // The back link may still name the page this one was split from.
            const DWORD back = prev_of(after.data());
            if ((back != pageNumber && (back == 0 || back != prev_of(buf.data()))) ||
                count_of(after.data()) == 0)
                Damage(block, VDF_FATAL_LINK, "index %u page %u: the next page %u does not link back", index,
                       pageNumber, next);
            // The next leaf goes on where this one ends.
            if (vdf_compare_keys(entry(after.data(), s, 0) + 4, entry(buf.data(), s, pos) + 4, s.K,
                                 s.typed) <= 0)
                Damage(block, VDF_FATAL_LINK,
                       "index %u page %u: its first key is not above the last key of page %u", index, next,
                       pageNumber);
            buf.swap(after);
            pageNumber = next;
            pos = 0;
        }
    } else if (pick == PREVIOUS) {
        if (pos > 0) {
            --pos;
        } else {
            DWORD prev = prev_of(buf.data());
            if (prev == 0) return 0;
            std::vector<BYTE> before(s.P + s.E);
            ReadIndexPage(block, index, prev, before.data(), 0);
            if (next_of(before.data()) != pageNumber) {
                // A back link left behind by a split, or by a page being taken out: the page
                // between links forward to this one.
                const DWORD between = next_of(before.data());
                if (between != 0) ReadIndexPage(block, index, between, before.data(), 0);
                if (between == 0 || prev_of(before.data()) != prev || next_of(before.data()) != pageNumber)
                    Damage(block, VDF_FATAL_LINK, "index %u page %u: the previous page %u does not link on",
                           index, pageNumber, prev);
                prev = between;
            }
            if (count_of(before.data()) == 0)
                Damage(block, VDF_FATAL_LINK, "index %u page %u: the previous page %u has no entries", index,
                       pageNumber, prev);
            const DWORD last = count_of(before.data()) - 1;
            if (vdf_compare_keys(entry(before.data(), s, last) + 4, entry(buf.data(), s, 0) + 4, s.K,
                                 s.typed) >= 0)
                Damage(block, VDF_FATAL_LINK,
                       "index %u page %u: its last key is not below the first key of page %u", index, prev,
                       pageNumber);
            buf.swap(before);
            pageNumber = prev;
            pos = last;
        }
    }
    // What a search finds stands on the side of the search key that its mode asks for; anything
    // else is a damaged index, which a walk by repeated searches would otherwise go round for ever.
    const BYTE* found = entry(buf.data(), s, pos) + 4;
    const int c = vdf_compare_keys(found, key, s.K, s.typed);
    const bool sound = mode == VDF_SEARCH_EQUAL              ? c == 0
                       : mode == VDF_SEARCH_GREATER          ? c > 0
                       : mode == VDF_SEARCH_GREATER_OR_EQUAL ? c >= 0
                       : mode == VDF_SEARCH_LESS             ? c < 0
                                                             : c <= 0;
    if (!sound) Damage(block, VDF_FATAL_LINK, "index %u page %u: keys out of order", index, pageNumber);
    if (entryKey) entryKey->assign(found, found + s.K);
    if (spot) *spot = {pageNumber, pos};
    return pointer_of(buf.data(), s, pos);
}

int VdfEngineCore::SplitInsert(VdfFileBlock* block, DWORD index, DWORD page, std::vector<BYTE>* buffer,
                               DWORD position, DWORD pointer, const BYTE* key, Promoted* promoted) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    BYTE* buf = buffer->data();
    const DWORD count = count_of(buf);
    std::memmove(entry(buf, s, position + 1), entry(buf, s, position), (count - position) * s.E);
    BYTE* slot = entry(buf, s, position);
    std::memset(slot, 0, s.E);
    write_le32(slot, pointer);
    std::memcpy(slot + 4, key, s.K);
    if (count + 1 <= s.M) {
        write_le32(buf + VDF_P_COUNT, count + 1);
        WriteIndexPage(block, page, buf);
        return kInserted;
    }

    // The page after must link back to this one (or, after a split that was not finished, to
    // the page this one was split from); it is checked before anything is written.
    const DWORD after = next_of(buf);
    std::vector<BYTE> neighbour;
    if (after != 0) {
        neighbour.resize(s.P + s.E);
        ReadIndexPage(block, index, after, neighbour.data(), int(read_le32(buf + VDF_P_LEVEL)));
        const DWORD back = prev_of(neighbour.data());
        if (back != page && (back == 0 || back != prev_of(buf))) Fail(block, VDF_FATAL_LINK);
    }
    // The new page is written whole before anything names it.
    const DWORD fresh = AllocatePages(block, s.U, false);
    h.at(VDF_H_INDEX_UNITS) += s.U;
    const DWORD keep = (s.M + 1) / 2;
    const DWORD moved = s.M + 1 - keep;
    OSTREL_ASSERT(keep >= 1 && moved >= 1 && keep <= s.M && moved <= s.M,
                  "a split leaves both pages with entries, and neither with more than fit");
    std::vector<BYTE> right(s.P + s.E, 0);
    write_le32(right.data() + VDF_P_NEXT, after);
    write_le32(right.data() + VDF_P_PREV, page);
    write_le32(right.data() + VDF_P_LEVEL, read_le32(buf + VDF_P_LEVEL));
    write_le32(right.data() + VDF_P_COUNT, moved);
    std::memcpy(entry(right.data(), s, 0), entry(buf, s, keep), moved * s.E);
    std::memset(entry(buf, s, keep), 0, moved * s.E);
    write_le32(buf + VDF_P_COUNT, keep);
    write_le32(buf + VDF_P_NEXT, fresh);
    promoted->page = fresh;
    promoted->key.assign(key_of(right.data(), s, 0), key_of(right.data(), s, 0) + s.K);
    WriteIndexPage(block, fresh, right.data());
    WriteIndexPage(block, page, buf);
    if (after != 0) {
        write_le32(neighbour.data() + VDF_P_PREV, fresh);
        WriteIndexPage(block, after, neighbour.data());
    }
    return kSplit;
}

int VdfEngineCore::InsertIntoPage(VdfFileBlock* block, DWORD index, DWORD* page, std::vector<BYTE>* buffer,
                                  const BYTE* key, DWORD address, Promoted* promoted, int level) {
    const IndexShape s = shape_of(block->header, index);
    DWORD pos = 0;
    int r;
    *page = MoveRight(block, index, *page, buffer, key, level, &pos, &r);
    const DWORD count = count_of(buffer->data());
    if (level == 0) {
        if (r == 0) return kPresent;
        return SplitInsert(block, index, *page, buffer, (r > 0 && count > 0) ? pos + 1 : pos, address, key,
                           promoted);
    }
    if (count == 0)
        Damage(block, VDF_FATAL_LINK, "index %u page %u: an interior page without entries", index, *page);
    DWORD at = pos + 1;
    if (r < 0) {
        // The new key is the lowest of the subtree now: the entry leading to it says so first.
        std::memcpy(entry(buffer->data(), s, 0) + 4, key, s.K);
        WriteIndexPage(block, *page, buffer->data());
        at = 1;
    }
    DWORD child = pointer_of(buffer->data(), s, pos);
    std::vector<BYTE> childBuffer(s.P + s.E);
    ReadIndexPage(block, index, child, childBuffer.data(), level - 1);
    Promoted fromChild;
    const int childResult =
        InsertIntoPage(block, index, &child, &childBuffer, key, address, &fromChild, level - 1);
    if (childResult != kSplit) return childResult;
    return SplitInsert(block, index, *page, buffer, at, fromChild.page, fromChild.key.data(), promoted);
}

int VdfEngineCore::IndexInsert(VdfFileBlock* block, DWORD index, const BYTE* key, DWORD address) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    if (h.desc(index, VDF_D_ROOT_PAGE) == 0) {
        h.desc(index, VDF_D_ROOT_PAGE) = AllocatePages(block, s.U);
        h.desc(index, VDF_D_DEPTH) += 1;
        h.at(VDF_H_INDEX_UNITS) += s.U;
    }
    const DWORD root = h.desc(index, VDF_D_ROOT_PAGE);
    const DWORD depth = h.desc(index, VDF_D_DEPTH);
    std::vector<BYTE> buffer(s.P + s.E);
    ReadIndexPage(block, index, root, buffer.data(), int(depth) - 1);
    DWORD top = root;
    Promoted promoted;
    const int result = InsertIntoPage(block, index, &top, &buffer, key, address, &promoted, int(depth) - 1);
    if (result == kPresent) return 1;
    if (result == kSplit) {
        // The new root names the root and the page split off the top level.
        if (top != root) ReadIndexPage(block, index, root, buffer.data(), int(depth) - 1);
        const DWORD fresh = AllocatePages(block, s.U, false);
        std::vector<BYTE> newRoot(s.P + s.E, 0);
        write_le32(newRoot.data() + VDF_P_LEVEL, depth);
        write_le32(newRoot.data() + VDF_P_COUNT, 2);
        write_le32(entry(newRoot.data(), s, 0), root);
        std::memcpy(entry(newRoot.data(), s, 0) + 4, key_of(buffer.data(), s, 0), s.K);
        write_le32(entry(newRoot.data(), s, 1), promoted.page);
        std::memcpy(entry(newRoot.data(), s, 1) + 4, promoted.key.data(), s.K);
        WriteIndexPage(block, fresh, newRoot.data());
        h.desc(index, VDF_D_ROOT_PAGE) = fresh;
        h.desc(index, VDF_D_DEPTH) = depth + 1;
        h.at(VDF_H_INDEX_UNITS) += s.U;
    }
    OSTREL_ASSERT(root_matches_depth(h, index), "an index has a root page exactly when it has levels");
    return 0;
}

void VdfEngineCore::UnlinkIndexPage(VdfFileBlock* block, DWORD index, DWORD page, int level) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    std::vector<BYTE> gone(s.P + s.E), neighbour(s.P + s.E);
    ReadIndexPage(block, index, page, gone.data(), level);
    const DWORD prev = prev_of(gone.data());
    const DWORD next = next_of(gone.data());
    // The page after first, so that until the page before lets go of this one a step back from
    // the page after still comes through it.
    if (next != 0) {
        ReadIndexPage(block, index, next, neighbour.data(), level);
        const DWORD back = prev_of(neighbour.data());
        if (back != page && (back == 0 || back != prev)) Fail(block, VDF_FATAL_LINK);
        write_le32(neighbour.data() + VDF_P_PREV, prev);
        WriteIndexPage(block, next, neighbour.data());
    }
    if (prev != 0) {
        ReadIndexPage(block, index, prev, neighbour.data(), level);
        if (next_of(neighbour.data()) != page) Fail(block, VDF_FATAL_LINK);
        write_le32(neighbour.data() + VDF_P_NEXT, next);
        WriteIndexPage(block, prev, neighbour.data());
    }
    FreePages(block, page, s.U);
    h.at(VDF_H_INDEX_UNITS) -= s.U;
}

int VdfEngineCore::IndexDelete(VdfFileBlock* block, DWORD index, const BYTE* key) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    const DWORD root = h.desc(index, VDF_D_ROOT_PAGE);
    if (root == 0) return -1;
    const int depth = int(h.desc(index, VDF_D_DEPTH));

    // The pages from the root down to the leaf that holds the key, and whether the page above
    // names each of them (a page reached past the one it names is not).
    struct Step {
        DWORD page;
        std::vector<BYTE> buf;
        DWORD pos;
        bool named;
    };
    std::vector<Step> path;
    DWORD page = root;
    bool named = true;
    for (int level = depth - 1; level >= 0; --level) {
        Step step{page, std::vector<BYTE>(s.P + s.E), 0, named};
        ReadIndexPage(block, index, page, step.buf.data(), level);
        int r;
        step.page = MoveRight(block, index, page, &step.buf, key, level, &step.pos, &r);
        step.named = named && step.page == page;
        if (level == 0 && r != 0) return -1;
        if (count_of(step.buf.data()) == 0)
            Damage(block, VDF_FATAL_LINK, "index %u page %u: a page without entries", index, step.page);
        page = pointer_of(step.buf.data(), s, step.pos);
        named = true;
        path.push_back(std::move(step));
    }

    // What the removal does to each page, from the leaf up: an entry goes, which may empty the
    // page or change its first key, and then the entry that names it above goes or takes the new
    // first key, as far as anything changes.
    enum { NOTHING, EMPTIED, FIRST_CHANGED } effect = NOTHING;
    std::vector<size_t> changed, emptied;
    for (size_t i = path.size(); i-- > 0;) {
        Step& step = path[i];
        BYTE* buf = step.buf.data();
        const DWORD count = count_of(buf);
        if (i + 1 == path.size() || effect == EMPTIED) {
            if (count == 1) {
                // Its last entry: the page stays as it is until nothing above names it.
                emptied.push_back(i);
                effect = EMPTIED;
            } else {
                std::memmove(entry(buf, s, step.pos), entry(buf, s, step.pos + 1),
                             (count - step.pos - 1) * s.E);
                std::memset(entry(buf, s, count - 1), 0, s.E);
                write_le32(buf + VDF_P_COUNT, count - 1);
                changed.push_back(i);
                effect = step.pos == 0 ? FIRST_CHANGED : NOTHING;
            }
        } else {
            // The page below kept entries but its first key changed.
            std::memcpy(entry(buf, s, step.pos) + 4, key_of(path[i + 1].buf.data(), s, 0), s.E - 4);
            changed.push_back(i);
            effect = step.pos == 0 ? FIRST_CHANGED : NOTHING;
        }
        if (effect == NOTHING || !step.named) break;
    }
    // The pages go out from the top down: a key above changes before the page below it does,
    // and a page leaves its level only when nothing above names it any more.
    for (size_t i = changed.size(); i-- > 0;) {
        OSTREL_ASSERT(count_of(path[changed[i]].buf.data()) >= 1 &&
                          count_of(path[changed[i]].buf.data()) <= s.M,
                      "a page that loses its last entry keeps it until nothing names it");
        WriteIndexPage(block, path[changed[i]].page, path[changed[i]].buf.data());
    }
    if (!emptied.empty() && emptied.back() == 0 && path[0].named) {
        // The root itself: the page after it (a split of the root not finished) takes its place,
        // or the index is empty.
        const DWORD next = next_of(path[0].buf.data());
        h.desc(index, VDF_D_ROOT_PAGE) = next;
        if (next == 0) h.desc(index, VDF_D_DEPTH) = 0;
    }
    for (size_t i = emptied.size(); i-- > 0;)
        UnlinkIndexPage(block, index, path[emptied[i]].page, depth - 1 - int(emptied[i]));

    // An interior root left with one entry gives way to its only child.
    std::vector<BYTE> buffer(s.P + s.E);
    for (;;) {
        const DWORD r = h.desc(index, VDF_D_ROOT_PAGE);
        const DWORD d = h.desc(index, VDF_D_DEPTH);
        if (r == 0 || d <= 1) break;
        ReadIndexPage(block, index, r, buffer.data(), int(d) - 1);
        if (count_of(buffer.data()) >= 2 || next_of(buffer.data()) != 0) break;
        if (count_of(buffer.data()) == 0)
            Damage(block, VDF_FATAL_LINK, "index %u page %u: a root without entries", index, r);
        FreePages(block, r, s.U);
        h.desc(index, VDF_D_ROOT_PAGE) = pointer_of(buffer.data(), s, 0);
        h.desc(index, VDF_D_DEPTH) = d - 1;
        h.at(VDF_H_INDEX_UNITS) -= s.U;
    }
    OSTREL_ASSERT(root_matches_depth(h, index), "an index has a root page exactly when it has levels");
    return 0;
}

bool VdfEngineCore::IndexHolds(VdfFileBlock* block, DWORD index, DWORD address) {
    const VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    DWORD page = h.desc(index, VDF_D_ROOT_PAGE);
    if (page == 0) return false;
    std::vector<BYTE> buf(s.P + s.E);
    // Down the first entries to the first leaf, then along the leaves.
    for (int level = int(h.desc(index, VDF_D_DEPTH)) - 1; level > 0; --level) {
        ReadIndexPage(block, index, page, buf.data(), level);
        if (count_of(buf.data()) == 0)
            Damage(block, VDF_FATAL_LINK, "index %u page %u: an interior page without entries", index, page);
        page = pointer_of(buf.data(), s, 0);
    }
    std::set<DWORD> reached;
    for (; page != 0; page = next_of(buf.data())) {
        if (!reached.insert(page).second)
            Damage(block, VDF_FATAL_LINK, "index %u page %u: reached twice along its level", index, page);
        ReadIndexPage(block, index, page, buf.data(), 0);
        for (DWORD i = 0; i < count_of(buf.data()); ++i)
            if (pointer_of(buf.data(), s, i) == address) return true;
    }
    return false;
}
