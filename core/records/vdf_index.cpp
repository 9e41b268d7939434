// The indexes: B+ trees of index pages whose leaves map every record's key to its record
// address. Pages of one level form a doubly linked list in key order; an interior entry holds the
// lowest key of its child's subtree.
#include <cstring>
#include <vector>

#include "core/records/vdf_engine.h"

struct CVdfEngine::Promoted {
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

BYTE* entry(BYTE* page, const IndexShape& s, DWORD i) { return page + VDF_INDEX_PAGE_HEADER + i * s.E; }
DWORD count_of(const BYTE* page) { return vdf_get32(page + VDF_P_COUNT); }
DWORD pointer_of(BYTE* page, const IndexShape& s, DWORD i) { return vdf_get32(entry(page, s, i)); }

} // namespace

void CVdfEngine::ReadIndexPage(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer, int expectedLevel) {
    const IndexShape s = shape_of(block->header, index);
    ReadWholeIndexPage(block, page, buffer);
    std::memset(buffer + s.P, 0, s.E);
    // A page of the wrong level or with more entries than fit is not part of this tree.
    if (count_of(buffer) > s.M || (expectedLevel >= 0 && vdf_get32(buffer + VDF_P_LEVEL) != DWORD(expectedLevel)))
        Fail(block, VDF_FATAL_LINK);
}

DWORD CVdfEngine::IndexSearch(VdfFileBlock* block, DWORD index, const BYTE* key, int mode,
                              std::vector<BYTE>* entryKey) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    DWORD page = h.desc(index, VDF_D_ROOT_PAGE);
    if (page == 0) return 0;
    if (mode != VDF_SEARCH_EQUAL && mode != VDF_SEARCH_GREATER && mode != VDF_SEARCH_GREATER_OR_EQUAL &&
        mode != VDF_SEARCH_LESS && mode != VDF_SEARCH_LESS_OR_EQUAL)
        return 0;
    std::vector<BYTE> buf(s.P + s.E);
    int level = int(h.desc(index, VDF_D_DEPTH)) - 1;
    DWORD pos = 0;
    int r;
    for (;;) {
        ReadIndexPage(block, index, page, buf.data(), level);
        r = SearchPage(buf.data(), key, s.E, s.K, count_of(buf.data()), s.typed, &pos);
        if (level == 0) break;
        if (count_of(buf.data()) == 0) Damage(block, VDF_FATAL_LINK, "index %u page %u: an interior page without entries", index, page);
        page = pointer_of(buf.data(), s, pos);
        --level;
    }
    if (count_of(buf.data()) == 0) return 0;

    enum { NONE, HERE, NEXT, PREVIOUS } pick = NONE;
    switch (mode) {
    case VDF_SEARCH_EQUAL: pick = r == 0 ? HERE : NONE; break;
    case VDF_SEARCH_GREATER: pick = r < 0 ? HERE : NEXT; break;
    case VDF_SEARCH_GREATER_OR_EQUAL: pick = r <= 0 ? HERE : NEXT; break;
    case VDF_SEARCH_LESS: pick = r > 0 ? HERE : PREVIOUS; break;
    case VDF_SEARCH_LESS_OR_EQUAL: pick = r < 0 ? PREVIOUS : HERE; break;
    }
    if (pick == NONE) return 0;
    if (pick == NEXT) {
        if (pos + 1 < count_of(buf.data())) {
            ++pos;
        } else {
            const DWORD next = vdf_get32(buf.data() + VDF_P_NEXT);
            if (next == 0) return 0;
            std::vector<BYTE> after(s.P + s.E);
            ReadIndexPage(block, index, next, after.data(), 0);
            if (vdf_get32(after.data() + VDF_P_PREV) != page || count_of(after.data()) == 0)
                Damage(block, VDF_FATAL_LINK, "index %u page %u: the next page %u does not link back", index, page, next);
            // The next leaf goes on where this one ends.
            if (vdf_compare_keys(entry(after.data(), s, 0) + 4, entry(buf.data(), s, pos) + 4, s.K, s.typed) <= 0)
                Damage(block, VDF_FATAL_LINK, "index %u page %u: its first key is not above the last key of page %u", index, next, page);
            buf.swap(after);
            page = next;
            pos = 0;
        }
    } else if (pick == PREVIOUS) {
        if (pos > 0) {
            --pos;
        } else {
            const DWORD prev = vdf_get32(buf.data() + VDF_P_PREV);
            if (prev == 0) return 0;
            std::vector<BYTE> before(s.P + s.E);
            ReadIndexPage(block, index, prev, before.data(), 0);
            if (vdf_get32(before.data() + VDF_P_NEXT) != page || count_of(before.data()) == 0)
                Damage(block, VDF_FATAL_LINK, "index %u page %u: the previous page %u does not link on", index, page, prev);
            const DWORD last = count_of(before.data()) - 1;
            if (vdf_compare_keys(entry(before.data(), s, last) + 4, entry(buf.data(), s, 0) + 4, s.K, s.typed) >= 0)
                Damage(block, VDF_FATAL_LINK, "index %u page %u: its last key is not below the first key of page %u", index, prev, page);
            buf.swap(before);
            page = prev;
            pos = last;
        }
    }
    // What a search finds stands on the side of the search key that its mode asks for; anything
    // else is a damaged index, which a walk by repeated searches would otherwise go round for ever.
    const BYTE* found = entry(buf.data(), s, pos) + 4;
    const int c = vdf_compare_keys(found, key, s.K, s.typed);
    const bool sound = mode == VDF_SEARCH_EQUAL ? c == 0
                       : mode == VDF_SEARCH_GREATER ? c > 0
                       : mode == VDF_SEARCH_GREATER_OR_EQUAL ? c >= 0
                       : mode == VDF_SEARCH_LESS ? c < 0
                                                 : c <= 0;
    if (!sound) Damage(block, VDF_FATAL_LINK, "index %u page %u: keys out of order", index, page);
    if (entryKey) entryKey->assign(found, found + s.K);
    return pointer_of(buf.data(), s, pos);
}

int CVdfEngine::SplitInsert(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer, DWORD position,
                            DWORD pointer, const BYTE* key, Promoted* promoted) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    const DWORD count = count_of(buffer);
    std::memmove(entry(buffer, s, position + 1), entry(buffer, s, position), (count - position) * s.E);
    BYTE* slot = entry(buffer, s, position);
    std::memset(slot, 0, s.E);
    vdf_put32(slot, pointer);
    std::memcpy(slot + 4, key, s.K);
    if (count + 1 <= s.M) {
        vdf_put32(buffer + VDF_P_COUNT, count + 1);
        return kInserted;
    }

    const DWORD fresh = AllocatePages(block, s.U);
    h.at(VDF_H_INDEX_UNITS) += s.U;
    const DWORD keep = (s.M + 1) / 2;
    const DWORD moved = s.M + 1 - keep;
    std::vector<BYTE> right(s.P + s.E, 0);
    const DWORD after = vdf_get32(buffer + VDF_P_NEXT);
    vdf_put32(right.data() + VDF_P_NEXT, after);
    vdf_put32(right.data() + VDF_P_PREV, page);
    vdf_put32(right.data() + VDF_P_LEVEL, vdf_get32(buffer + VDF_P_LEVEL));
    vdf_put32(right.data() + VDF_P_COUNT, moved);
    std::memcpy(entry(right.data(), s, 0), entry(buffer, s, keep), moved * s.E);
    std::memset(entry(buffer, s, keep), 0, moved * s.E);
    vdf_put32(buffer + VDF_P_COUNT, keep);
    vdf_put32(buffer + VDF_P_NEXT, fresh);
    promoted->page = fresh;
    promoted->key.assign(entry(right.data(), s, 0) + 4, entry(right.data(), s, 0) + 4 + s.K);
    if (after != 0) {
        std::vector<BYTE> neighbour(s.P + s.E);
        ReadIndexPage(block, index, after, neighbour.data(), int(vdf_get32(buffer + VDF_P_LEVEL)));
        if (vdf_get32(neighbour.data() + VDF_P_PREV) != page) Fail(block, VDF_FATAL_LINK);
        vdf_put32(neighbour.data() + VDF_P_PREV, fresh);
        WriteIndexPage(block, after, neighbour.data());
    }
    WriteIndexPage(block, fresh, right.data());
    return kSplit;
}

int CVdfEngine::InsertIntoPage(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer, const BYTE* key,
                               DWORD address, Promoted* promoted, int level) {
    const IndexShape s = shape_of(block->header, index);
    const DWORD count = count_of(buffer);
    DWORD pos = 0;
    const int r = SearchPage(buffer, key, s.E, s.K, count, s.typed, &pos);
    if (r == 0) return kPresent;
    DWORD at = (r > 0 && count > 0) ? pos + 1 : pos;
    if (level == 0) {
        const int result = SplitInsert(block, index, page, buffer, at, address, key, promoted);
        WriteIndexPage(block, page, buffer);
        return result;
    }
    const DWORD child = pointer_of(buffer, s, pos);
    std::vector<BYTE> childBuffer(s.P + s.E);
    ReadIndexPage(block, index, child, childBuffer.data(), level - 1);
    Promoted fromChild;
    const int childResult = InsertIntoPage(block, index, child, childBuffer.data(), key, address, &fromChild, level - 1);
    if (childResult == kPresent) return kPresent;
    if (r < 0) {
        // The new key is the lowest of the subtree now.
        std::memcpy(entry(buffer, s, 0) + 4, key, s.K);
        at = 1;
    }
    int result = kInserted;
    if (childResult == kSplit)
        result = SplitInsert(block, index, page, buffer, at, fromChild.page, fromChild.key.data(), promoted);
    WriteIndexPage(block, page, buffer);
    return result;
}

int CVdfEngine::IndexInsert(VdfFileBlock* block, DWORD index, const BYTE* key, DWORD address) {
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
    Promoted promoted;
    const int result = InsertIntoPage(block, index, root, buffer.data(), key, address, &promoted, int(depth) - 1);
    if (result == kPresent) return 1;
    if (result == kSplit) {
        const DWORD fresh = AllocatePages(block, s.U);
        std::vector<BYTE> top(s.P + s.E, 0);
        vdf_put32(top.data() + VDF_P_LEVEL, depth);
        vdf_put32(top.data() + VDF_P_COUNT, 2);
        vdf_put32(entry(top.data(), s, 0), root);
        std::memcpy(entry(top.data(), s, 0) + 4, entry(buffer.data(), s, 0) + 4, s.K);
        vdf_put32(entry(top.data(), s, 1), promoted.page);
        std::memcpy(entry(top.data(), s, 1) + 4, promoted.key.data(), s.K);
        WriteIndexPage(block, fresh, top.data());
        h.desc(index, VDF_D_ROOT_PAGE) = fresh;
        h.desc(index, VDF_D_DEPTH) = depth + 1;
        h.at(VDF_H_INDEX_UNITS) += s.U;
    }
    return 0;
}

int CVdfEngine::RemoveEntry(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer, DWORD position) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    const DWORD count = count_of(buffer);
    if (count > 1) {
        std::memmove(entry(buffer, s, position), entry(buffer, s, position + 1), (count - position - 1) * s.E);
        std::memset(entry(buffer, s, count - 1), 0, s.E);
        vdf_put32(buffer + VDF_P_COUNT, count - 1);
        WriteIndexPage(block, page, buffer);
        return position == 0 ? 2 : 0;
    }
    // The page is empty now: take it out of its level and free it.
    const DWORD prev = vdf_get32(buffer + VDF_P_PREV);
    const DWORD next = vdf_get32(buffer + VDF_P_NEXT);
    const int level = int(vdf_get32(buffer + VDF_P_LEVEL));
    std::vector<BYTE> neighbour(s.P + s.E);
    if (prev != 0) {
        ReadIndexPage(block, index, prev, neighbour.data(), level);
        if (vdf_get32(neighbour.data() + VDF_P_NEXT) != page) Fail(block, VDF_FATAL_LINK);
        vdf_put32(neighbour.data() + VDF_P_NEXT, next);
        WriteIndexPage(block, prev, neighbour.data());
    }
    if (next != 0) {
        ReadIndexPage(block, index, next, neighbour.data(), level);
        if (vdf_get32(neighbour.data() + VDF_P_PREV) != page) Fail(block, VDF_FATAL_LINK);
        vdf_put32(neighbour.data() + VDF_P_PREV, prev);
        WriteIndexPage(block, next, neighbour.data());
    }
    FreePages(block, page, s.U);
    h.at(VDF_H_INDEX_UNITS) -= s.U;
    return 1;
}

int CVdfEngine::DeleteFromPage(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer, const BYTE* key,
                               int level) {
    const IndexShape s = shape_of(block->header, index);
    DWORD pos = 0;
    const int r = SearchPage(buffer, key, s.E, s.K, count_of(buffer), s.typed, &pos);
    if (level == 0) {
        if (r != 0) return -1;
        return RemoveEntry(block, index, page, buffer, pos);
    }
    const DWORD child = pointer_of(buffer, s, pos);
    std::vector<BYTE> childBuffer(s.P + s.E);
    ReadIndexPage(block, index, child, childBuffer.data(), level - 1);
    const int childResult = DeleteFromPage(block, index, child, childBuffer.data(), key, level - 1);
    if (childResult == 2) {
        std::memcpy(entry(buffer, s, pos) + 4, entry(childBuffer.data(), s, 0) + 4, s.E - 4);
        WriteIndexPage(block, page, buffer);
        return pos == 0 ? 2 : 0;
    }
    if (childResult == 1) return RemoveEntry(block, index, page, buffer, pos);
    return childResult;
}

int CVdfEngine::IndexDelete(VdfFileBlock* block, DWORD index, const BYTE* key) {
    VdfHeader& h = block->header;
    const IndexShape s = shape_of(h, index);
    DWORD root = h.desc(index, VDF_D_ROOT_PAGE);
    if (root == 0) return -1;
    std::vector<BYTE> buffer(s.P + s.E);
    ReadIndexPage(block, index, root, buffer.data(), int(h.desc(index, VDF_D_DEPTH)) - 1);
    const int result = DeleteFromPage(block, index, root, buffer.data(), key, int(h.desc(index, VDF_D_DEPTH)) - 1);
    if (result == -1) return -1;
    if (result == 1) {
        h.desc(index, VDF_D_ROOT_PAGE) = 0;
        h.desc(index, VDF_D_DEPTH) -= 1;
        return 0;
    }
    // An interior root left with one entry gives way to its only child.
    for (;;) {
        root = h.desc(index, VDF_D_ROOT_PAGE);
        const DWORD depth = h.desc(index, VDF_D_DEPTH);
        ReadIndexPage(block, index, root, buffer.data(), int(depth) - 1);
        if (depth <= 1 || count_of(buffer.data()) >= 2) break;
        FreePages(block, root, s.U);
        h.desc(index, VDF_D_ROOT_PAGE) = pointer_of(buffer.data(), s, 0);
        h.desc(index, VDF_D_DEPTH) = depth - 1;
        h.at(VDF_H_INDEX_UNITS) -= s.U;
    }
    return 0;
}
