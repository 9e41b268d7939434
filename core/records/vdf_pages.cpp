// Page storage: allocation and freeing of page numbers in the bitmaps, and records kept as
// chains of data pages.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/records/vdf_engine.h"

namespace {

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

DWORD CVdfEngine::AllocatePages(VdfFileBlock* block, DWORD n) {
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
    if (bit < 0) {
        // Every group is full: a new group begins with an empty bitmap.
        group = h.at(VDF_H_BITMAP_COUNT);
        if (uint64_t(group + 1) * B > 0xFFFFFFFFull) Fail(block, VDF_FATAL_WRITE);
        ++h.at(VDF_H_BITMAP_COUNT);
        std::fill(bitmap.begin(), bitmap.end(), 0);
        byte = 0;
        bit = 0;
    }
    for (DWORD k = 0; k < n; ++k) bitmap[byte] |= BYTE(1u << (bit + k));
    WriteBitmap(block, group, bitmap.data());
    if (n == 1) {
        h.at(VDF_H_HINT_GROUP) = group;
        h.at(VDF_H_HINT_BYTE) = byte;
    }
    h.at(VDF_H_PAGES_IN_USE) += n;
    const DWORD first = group * B + byte * 8 + DWORD(bit) + 1;
    std::vector<BYTE> zeros(U);
    for (DWORD k = n; k-- > 0;) WriteDataPage(block, first + k, zeros.data());
    return first;
}

// Frees (`used` false) or marks as used (`used` true) `n` page numbers from `page`, all in one
// bitmap byte.
static void flip_pages(CVdfEngine* engine, VdfFileBlock* block, DWORD page, DWORD n, bool used) {
    VdfHeader& h = block->header;
    const DWORD B = h.pagesPerBitmap();
    if (page == 0 || n == 0 || vdf_bit_of_page(page) + n > 8 || vdf_group_of_page(page, B) >= h.at(VDF_H_BITMAP_COUNT))
        engine->Fail(block, VDF_FATAL_BITMAP);
    const DWORD group = vdf_group_of_page(page, B);
    const DWORD byte = vdf_byte_of_page(page, B);
    std::vector<BYTE> bitmap(h.unitSize());
    engine->ReadBitmap(block, group, bitmap.data());
    for (DWORD k = 0; k < n; ++k) {
        const BYTE mask = BYTE(1u << (vdf_bit_of_page(page) + k));
        if (((bitmap[byte] & mask) != 0) == used) engine->Fail(block, VDF_FATAL_BITMAP);
        bitmap[byte] ^= mask;
        if (used) {
            ++h.at(VDF_H_PAGES_IN_USE);
        } else {
            --h.at(VDF_H_PAGES_IN_USE);
        }
    }
    engine->WriteBitmap(block, group, bitmap.data());
    // Freed space is found again from the hint.
    if (group < h.at(VDF_H_HINT_GROUP)) {
        h.at(VDF_H_HINT_GROUP) = group;
        h.at(VDF_H_HINT_BYTE) = byte;
    } else if (group == h.at(VDF_H_HINT_GROUP) && byte < h.at(VDF_H_HINT_BYTE)) {
        h.at(VDF_H_HINT_BYTE) = byte;
    }
}

void CVdfEngine::FreePages(VdfFileBlock* block, DWORD page, DWORD n) { flip_pages(this, block, page, n, false); }

void CVdfEngine::MarkPagesUsed(VdfFileBlock* block, DWORD page, DWORD n) { flip_pages(this, block, page, n, true); }

bool CVdfEngine::PageInUse(VdfFileBlock* block, DWORD page) {
    const VdfHeader& h = block->header;
    const DWORD B = h.pagesPerBitmap();
    if (page == 0 || vdf_group_of_page(page, B) >= h.at(VDF_H_BITMAP_COUNT)) return false;
    std::vector<BYTE> bitmap(h.unitSize());
    ReadBitmap(block, vdf_group_of_page(page, B), bitmap.data());
    return (bitmap[vdf_byte_of_page(page, B)] >> vdf_bit_of_page(page)) & 1;
}

DWORD CVdfEngine::ReadChain(VdfFileBlock* block, DWORD first, BYTE* data, DWORD limit) {
    const DWORD U = block->header.unitSize();
    const DWORD D = block->header.dataBytes();
    std::vector<BYTE> unit(U);
    DWORD page = first, before = 0, total = 0, expected = 0, copied = 0;
    for (;;) {
        ReadDataPage(block, page, unit.data());
        if (vdf_get32(&unit[VDF_P_PREV]) != before) Fail(block, VDF_FATAL_LINK);
        const DWORD remaining = vdf_get32(&unit[VDF_P_REMAINING]);
        if (page == first) {
            total = remaining;
        } else if (remaining != expected) {
            Fail(block, VDF_FATAL_LINK);
        }
        const DWORD piece = std::min(remaining, D);
        if (copied < limit && piece > 0) {
            const DWORD take = std::min(piece, limit - copied);
            std::memcpy(data + copied, &unit[VDF_DATA_PAGE_HEADER], take);
            copied += take;
        }
        const DWORD next = vdf_get32(&unit[VDF_P_NEXT]);
        // The chain must end exactly where its length says.
        if ((remaining <= D) != (next == 0)) Fail(block, VDF_FATAL_LINK);
        if (next == 0) break;
        expected = remaining - D;
        before = page;
        page = next;
    }
    return total;
}

void CVdfEngine::WriteChain(VdfFileBlock* block, DWORD first, const BYTE* data, DWORD length) {
    const DWORD U = block->header.unitSize();
    const DWORD D = block->header.dataBytes();
    std::vector<BYTE> unit(U);
    std::vector<DWORD> reached;
    DWORD page = first, before = 0, left = length, offset = 0;
    for (;;) {
        // A page whose back link is 0 is taken into the chain, so a damaged chain could lead
        // back to a page already written.
        if (std::find(reached.begin(), reached.end(), page) != reached.end())
            Damage(block, VDF_FATAL_LINK, "record %u: page %u is reached twice", first, page);
        reached.push_back(page);
        ReadDataPage(block, page, unit.data());
        const DWORD prev = vdf_get32(&unit[VDF_P_PREV]);
        if (prev == 0) {
            vdf_put32(&unit[VDF_P_PREV], before);
        } else if (prev != before) {
            Fail(block, VDF_FATAL_LINK);
        }
        vdf_put32(&unit[VDF_P_REMAINING], left);
        const DWORD piece = std::min(left, D);
        if (piece) std::memcpy(&unit[VDF_DATA_PAGE_HEADER], data + offset, piece);
        DWORD next = vdf_get32(&unit[VDF_P_NEXT]);
        if (left <= D) {
            std::memset(&unit[VDF_DATA_PAGE_HEADER + piece], 0, D - piece);
            if (next != 0) FreeChain(block, next);
            vdf_put32(&unit[VDF_P_NEXT], 0);
            WriteDataPage(block, page, unit.data());
            return;
        }
        if (next == 0) {
            next = AllocatePages(block, 1);
            vdf_put32(&unit[VDF_P_NEXT], next);
        }
        WriteDataPage(block, page, unit.data());
        before = page;
        page = next;
        offset += piece;
        left -= piece;
    }
}

void CVdfEngine::FreeChain(VdfFileBlock* block, DWORD first) {
    std::vector<BYTE> unit(block->header.unitSize());
    DWORD page = first, before = 0;
    while (page != 0) {
        ReadDataPage(block, page, unit.data());
        // Every page after the first names the one before it; a chain that leads back to its first
        // page fails here too.
        if (before != 0 && vdf_get32(&unit[VDF_P_PREV]) != before) Fail(block, VDF_FATAL_LINK);
        FreePages(block, page, 1);
        before = page;
        page = vdf_get32(&unit[VDF_P_NEXT]);
    }
}

DWORD CVdfEngine::ChainLength(VdfFileBlock* block, DWORD first) {
    std::vector<BYTE> unit(block->header.unitSize());
    ReadDataPage(block, first, unit.data());
    return vdf_get32(&unit[VDF_P_REMAINING]);
}
