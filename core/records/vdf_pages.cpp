// Page storage: allocation and freeing of page numbers in the bitmaps, and records kept as
// chains of data pages.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_set>
#include <vector>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/invariant.h"

namespace {

// The bytes of a record's first page that a first look at it takes.
constexpr DWORD kFirstLook = 480;

// The first bit of a run of `n` clear bits inside one bitmap byte, or -1.
int clear_run(BYTE bits, DWORD n) {
    DWORD start = 0, length = 0;
    for (DWORD bit = 0; bit < 8; ++bit) {
        if (bits & (1u << bit)) {
            start = bit + 1;
            length = 0;
            if (start + n > 8) return -1;
        } else if (++length == n) {
            return int(start);
        }
    }
    return -1;
}

} // namespace

DWORD VdfEngineCore::AllocatePages(VdfFileBlock* block, DWORD n, bool cleared) {
    OSTREL_ASSERT(n >= 1 && n <= 8, "a run of pages taken lies within one bitmap byte");
    VdfHeader& h = block->header;
    const DWORD U = h.unitSize();
    const DWORD B = h.pagesPerBitmap();
    std::vector<BYTE> bitmap(U);
    DWORD group = h.at(VDF_H_HINT_GROUP);
    DWORD byte = h.at(VDF_H_HINT_BYTE);
    int bit = -1;
    while (group < h.at(VDF_H_BITMAP_COUNT)) {
        ReadBitmap(block, group, bitmap.data());
        for (; byte < U; ++byte) {
            if (bitmap[byte] == 0xFF) continue;
            bit = clear_run(bitmap[byte], n);
            if (bit >= 0) break;
        }
        if (bit >= 0) break;
        ++group;
        byte = 0;
    }
    const bool newGroup = bit < 0;
    if (newGroup) {
        // Every group is full: a new group begins with an empty bitmap.
        group = h.at(VDF_H_BITMAP_COUNT);
        if (uint64_t(group + 1) * B > 0xFFFFFFFFull) Fail(block, VDF_FATAL_WRITE);
        ++h.at(VDF_H_BITMAP_COUNT);
        std::fill(bitmap.begin(), bitmap.end(), 0);
        byte = 0;
        bit = 0;
    }
    for (DWORD k = 0; k < n; ++k)
        bitmap[byte] |= BYTE(1u << (bit + k));
    WriteBitmap(block, group, bitmap.data());
    if (n == 1) {
        h.at(VDF_H_HINT_GROUP) = group;
        h.at(VDF_H_HINT_BYTE) = byte;
    }
    h.at(VDF_H_PAGES_IN_USE) += n;
    const DWORD first = group * B + byte * 8 + DWORD(bit) + 1;
    if (cleared) {
        std::vector<BYTE> zeros(U);
        for (DWORD k = n; k-- > 0;)
            WriteDataPage(block, first + k, zeros.data());
    }
    // The pages of a new group lie beyond the groups that the header in the file names: it is
    // written now, before anything can name them.
    if (newGroup) WriteHeader(block);
    return first;
}

// Checks that `n` page numbers from `page` lie in one bitmap byte of a group in use and that
// each bit is `used`; returns the group's bitmap.
static std::vector<BYTE> bitmap_of_run(VdfEngineCore* engine, VdfFileBlock* block, DWORD page, DWORD n,
                                       bool used) {
    const VdfHeader& h = block->header;
    const DWORD B = h.pagesPerBitmap();
    if (page == 0 || n == 0 || vdf_bit_of_page(page) + n > 8 ||
        vdf_group_of_page(page, B) >= h.at(VDF_H_BITMAP_COUNT))
        engine->Fail(block, VDF_FATAL_BITMAP);
    std::vector<BYTE> bitmap(h.unitSize());
    engine->ReadBitmap(block, vdf_group_of_page(page, B), bitmap.data());
    const BYTE bits = bitmap[vdf_byte_of_page(page, B)];
    for (DWORD k = 0; k < n; ++k)
        if (((bits >> (vdf_bit_of_page(page) + k)) & 1) != (used ? 1 : 0))
            engine->Fail(block, VDF_FATAL_BITMAP);
    return bitmap;
}

// Moves the allocation hint back to a page freed before it.
static void hint_back(VdfHeader& h, DWORD page) {
    const DWORD group = vdf_group_of_page(page, h.pagesPerBitmap());
    const DWORD byte = vdf_byte_of_page(page, h.pagesPerBitmap());
    if (group < h.at(VDF_H_HINT_GROUP)) {
        h.at(VDF_H_HINT_GROUP) = group;
        h.at(VDF_H_HINT_BYTE) = byte;
    } else if (group == h.at(VDF_H_HINT_GROUP) && byte < h.at(VDF_H_HINT_BYTE)) {
        h.at(VDF_H_HINT_BYTE) = byte;
    }
}

// Freeing takes effect in the header image at once and in the bitmaps only when the operation
// has written everything else (ApplyFrees): a page is never free while something may still name
// it, and a kill on the way leaves it marked used, named by nothing.
//
// A page freed twice in one operation is as fatal as one freed that is free. The runs freed so
// far are kept in page order, so that only the run just below this one and the run at or after
// it can overlap it: freeing the P pages of a long record costs P log P, not P squared.
void VdfEngineCore::FreePages(VdfFileBlock* block, DWORD page, DWORD n) {
    bitmap_of_run(this, block, page, n, true);
    std::map<DWORD, DWORD>& pending = block->pendingFrees;
    const auto after = pending.lower_bound(page);
    if (after != pending.end() && after->first < page + n) Fail(block, VDF_FATAL_BITMAP);
    if (after != pending.begin() && std::prev(after)->first + std::prev(after)->second > page)
        Fail(block, VDF_FATAL_BITMAP);
    pending.emplace_hint(after, page, n);
    block->header.at(VDF_H_PAGES_IN_USE) -= n;
    hint_back(block->header, page);
}

void VdfEngineCore::ApplyFrees(VdfFileBlock* block) {
    const DWORD B = block->header.pagesPerBitmap();
    std::map<DWORD, DWORD> frees;
    frees.swap(block->pendingFrees);
    std::vector<BYTE> bitmap(block->header.unitSize());
    for (auto f = frees.begin(); f != frees.end();) {
        // One write per bitmap page, in page order.
        const DWORD group = vdf_group_of_page(f->first, B);
        ReadBitmap(block, group, bitmap.data());
        for (; f != frees.end() && vdf_group_of_page(f->first, B) == group; ++f)
            for (DWORD k = 0; k < f->second; ++k)
                bitmap[vdf_byte_of_page(f->first, B)] &= BYTE(~(1u << (vdf_bit_of_page(f->first) + k)));
        WriteBitmap(block, group, bitmap.data());
    }
}

void VdfEngineCore::FinishChange(VdfFileBlock* block) {
    WriteHeader(block);
    ApplyFrees(block);
    if (block->writeRunLevel != 0) {
        KeepForRun(block);
    } else {
        CommitChanges(block);
    }
}

void VdfEngineCore::MarkPagesUsed(VdfFileBlock* block, DWORD page, DWORD n) {
    std::vector<BYTE> bitmap = bitmap_of_run(this, block, page, n, false);
    const DWORD B = block->header.pagesPerBitmap();
    for (DWORD k = 0; k < n; ++k)
        bitmap[vdf_byte_of_page(page, B)] |= BYTE(1u << (vdf_bit_of_page(page) + k));
    WriteBitmap(block, vdf_group_of_page(page, B), bitmap.data());
    block->header.at(VDF_H_PAGES_IN_USE) += n;
    hint_back(block->header, page);
}

bool VdfEngineCore::PageInUse(VdfFileBlock* block, DWORD page) {
    const VdfHeader& h = block->header;
    const DWORD B = h.pagesPerBitmap();
    if (page == 0 || vdf_group_of_page(page, B) >= h.at(VDF_H_BITMAP_COUNT)) return false;
    std::vector<BYTE> bitmap(h.unitSize());
    ReadBitmap(block, vdf_group_of_page(page, B), bitmap.data());
    return (bitmap[vdf_byte_of_page(page, B)] >> vdf_bit_of_page(page)) & 1;
}

DWORD VdfEngineCore::ReadChain(VdfFileBlock* block, DWORD first, BYTE* data, DWORD limit) {
    const DWORD U = block->header.unitSize();
    const DWORD D = block->header.dataBytes();
    // Only what is read of each page is looked at, so the room is not cleared between records.
    std::vector<BYTE>& unit = block->chainUnit;
    if (unit.size() < U) unit.resize(U);
    DWORD page = first, before = 0, total = 0, expected = 0, copied = 0;
    for (;;) {
        // A page's links and as much of its data as the caller still takes. The first page's length is
        // not known before it is read: a first look takes its links and the first bytes, and only a
        // record longer than those is read further, so that a short record of a large unit is not
        // read whole.
        const DWORD wanted = std::min(D, limit - copied);
        const DWORD look = page == first ? std::min(wanted, kFirstLook) : std::min(wanted, expected);
        ReadDataPagePrefix(block, page, VDF_DATA_PAGE_HEADER + look, unit.data());
        if (read_le32(&unit[VDF_P_PREV]) != before) Fail(block, VDF_FATAL_LINK);
        const DWORD remaining = read_le32(&unit[VDF_P_REMAINING]);
        if (page == first) {
            total = remaining;
        } else if (remaining != expected) {
            Fail(block, VDF_FATAL_LINK);
        }
        const DWORD piece = std::min(remaining, D);
        if (std::min(piece, wanted) > look)
            ReadDataPagePrefix(block, page, VDF_DATA_PAGE_HEADER + std::min(piece, wanted), unit.data());
        if (copied < limit && piece > 0) {
            const DWORD take = std::min(piece, limit - copied);
            std::memcpy(data + copied, &unit[VDF_DATA_PAGE_HEADER], take);
            copied += take;
        }
        const DWORD next = read_le32(&unit[VDF_P_NEXT]);
        // The chain must end exactly where its length says.
        if ((remaining <= D) != (next == 0)) Fail(block, VDF_FATAL_LINK);
        if (next == 0) break;
        expected = remaining - D;
        before = page;
        page = next;
    }
    return total;
}

// A chain is rewritten so that a kill at any moment leaves either the old record or the new one:
// every piece after the first goes to new pages, written before the first page names them; the
// first page (the record's address) is written last, in one write; the old chain's other pages
// are freed after that.
void VdfEngineCore::WriteChain(VdfFileBlock* block, DWORD first, const BYTE* data, DWORD length, bool fresh) {
    const DWORD U = block->header.unitSize();
    const DWORD D = block->header.dataBytes();
    // The pages of the chain as it stands, in chain order, and the same as a set, which finds a
    // page reached twice at once however long the chain.
    std::vector<BYTE> unit(U);
    std::vector<DWORD> old;
    std::unordered_set<DWORD> reached;
    for (DWORD page = fresh ? 0 : first, before = 0; page != 0;) {
        if (!reached.insert(page).second)
            Damage(block, VDF_FATAL_LINK, "record %u: page %u is reached twice", first, page);
        ReadDataPagePrefix(block, page, VDF_DATA_PAGE_HEADER, unit.data());
        const DWORD prev = read_le32(&unit[VDF_P_PREV]);
        if (prev != before && prev != 0) Fail(block, VDF_FATAL_LINK);
        old.push_back(page);
        before = page;
        page = read_le32(&unit[VDF_P_NEXT]);
    }
    const DWORD pieces = length <= D ? 1 : (length - 1) / D + 1;
    std::vector<DWORD> pages{first};
    // Every page after the first is written whole below, before the first page names it.
    for (DWORD i = 1; i < pieces; ++i)
        pages.push_back(AllocatePages(block, 1, false));
    for (DWORD i = pieces; i-- > 0;) {
        std::fill(unit.begin(), unit.end(), 0);
        write_le32(&unit[VDF_P_NEXT], i + 1 < pieces ? pages[i + 1] : 0);
        write_le32(&unit[VDF_P_PREV], i > 0 ? pages[i - 1] : 0);
        write_le32(&unit[VDF_P_REMAINING], length - i * D);
        const DWORD piece = std::min(length - i * D, D);
        if (piece) std::memcpy(&unit[VDF_DATA_PAGE_HEADER], data + size_t(i) * D, piece);
        WriteDataPage(block, pages[i], unit.data());
    }
    for (size_t i = 1; i < old.size(); ++i)
        FreePages(block, old[i], 1);
}

void VdfEngineCore::FreeChain(VdfFileBlock* block, DWORD first) {
    std::vector<BYTE> unit(block->header.unitSize());
    DWORD page = first, before = 0;
    while (page != 0) {
        ReadDataPagePrefix(block, page, VDF_DATA_PAGE_HEADER, unit.data());
        // Every page after the first names the one before it; a chain that leads back to its first
        // page fails here too.
        if (before != 0 && read_le32(&unit[VDF_P_PREV]) != before) Fail(block, VDF_FATAL_LINK);
        FreePages(block, page, 1);
        before = page;
        page = read_le32(&unit[VDF_P_NEXT]);
    }
}

DWORD VdfEngineCore::ChainLength(VdfFileBlock* block, DWORD first) {
    std::vector<BYTE> unit(block->header.unitSize());
    ReadDataPagePrefix(block, first, VDF_DATA_PAGE_HEADER, unit.data());
    return read_le32(&unit[VDF_P_REMAINING]);
}
