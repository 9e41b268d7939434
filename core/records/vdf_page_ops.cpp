// Unit-level operations for the file tools (validator, recovery copy, unit viewer), the vocab
// store and the write-back of noun values.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/lowfile.h"

// The first switch completes plain reads, writes and flag operations; the operations that break
// out of it go on to the header lock and share one FinishChange. `page` and `kind` change meaning
// with `op`: `page` is an index number for a key deletion, and `kind` is a unit kind for reads and
// writes but a page count for freeing and marking.
int VdfEngineCore::PageOperation(VdfFileBlock* block, int op, DWORD page, DWORD kind, void* buffer,
                                 BYTE** newBuffer, DWORD* value, BYTE networkLocking) {
    networkLocking_ = networkLocking;
    if (!block) return VDF_INVALID;
    if (block->readOnly) {
        networkLocking_ = 0;
        // A file opened for reading only is read, never written.
        if (op != VDF_PAGE_READ && op != VDF_PAGE_READ_CHAIN && op != VDF_PAGE_GET_APP_BYTE &&
            op != VDF_PAGE_GET_LOWER_FLAGS)
            return VDF_INVALID;
    }
    VdfHeader& h = block->header;
    const DWORD U = h.unitSize();
    const DWORD B = h.pagesPerBitmap();
    BYTE* bytes = static_cast<BYTE*>(buffer);

    switch (op) {
    case VDF_PAGE_READ:
    case VDF_PAGE_WRITE: {
        const bool write = op == VDF_PAGE_WRITE;
        if (!bytes) return VDF_INVALID;
        uint64_t unit = 0;
        DWORD units = 1;
        switch (kind) {
        case VDF_KIND_HEADER:
            break;
        case VDF_KIND_BITMAP:
            if (page >= h.at(VDF_H_BITMAP_COUNT)) return VDF_INVALID;
            unit = vdf_unit_of_bitmap(page, B);
            break;
        case VDF_KIND_DATA:
        case VDF_KIND_INDEX:
            // An index page can span several units, so `buffer` must have room for all of them,
            // not for one.
            units = kind == VDF_KIND_INDEX ? h.indexPageUnits() : 1;
            if (!vdf_pages_in_groups(h, page, units)) return VDF_INVALID;
            unit = vdf_unit_of_page(page, B);
            break;
        default:
            return VDF_INVALID;
        }
        // A tool asking for a unit the file does not hold gets a refusal, not a fatal error.
        if (!write && !UnitsReadable(block, unit, units)) return VDF_INVALID;
        if (kind == VDF_KIND_HEADER) {
            if (write) {
                // The engine works from the header image: a header that does not hold together
                // (or has another unit size) is not taken.
                VdfHeader fresh;
                vdf_header_from_bytes(&fresh, bytes, U);
                const LONG length = _filelength(block->fd);
                // The length is tested while still signed: a failed -1 cast to uint64_t would pass
                // for an enormous file.
                if (length < 0 || fresh.unitSize() != U ||
                    vdf_header_check(fresh, uint64_t(length)) != VDF_HEADER_OK)
                    return VDF_INVALID;
                h = std::move(fresh);
                WriteHeader(block);
            } else {
                // The caller gets the header bytes as the file holds them, even when they fail the
                // check below; the engine's own image is replaced only by a header that passes.
                ReadUnits(block, 0, 1, bytes);
                VdfHeader fresh;
                vdf_header_from_bytes(&fresh, bytes, U);
                if (fresh.unitSize() == U &&
                    vdf_header_check(fresh, uint64_t(_filelength(block->fd))) == VDF_HEADER_OK)
                    h = std::move(fresh);
            }
            return VDF_OK;
        }
        if (write) {
            WriteUnits(block, unit, units, bytes);
        } else {
            ReadUnits(block, unit, units, bytes);
        }
        return VDF_OK;
    }
    case VDF_PAGE_READ_CHAIN: {
        if (!newBuffer || !value || !vdf_pages_in_groups(h, page, 1) ||
            !UnitsReadable(block, vdf_unit_of_page(page, B), 1))
            return VDF_INVALID;
        std::vector<BYTE> record;
        ReadWholeRecord(block, page, &record);
        const DWORD total = DWORD(record.size());
        // An empty record still gets one byte, as malloc(0) may return null. The block is not
        // freed here: it passes to the caller, to be released with free.
        BYTE* copy = static_cast<BYTE*>(std::malloc(total ? total : 1));
        if (total) std::memcpy(copy, record.data(), total);
        *newBuffer = copy;
        *value = total;
        std::vector<BYTE> key;
        BuildKey(block, record.data(), total, 0, &key, false);
        // BuildKey may return more than the key length, since it pads to 8 bytes when the file's
        // longest key has 8 or more: a 4-byte key can come back as 8 bytes and is cut to 4 here.
        key.resize(h.desc(0, VDF_D_KEY_LENGTH));
        vdf_remember_current(block, page, 0, key);
        return VDF_OK;
    }
    case VDF_PAGE_GET_APP_BYTE:
        if (!value) return VDF_INVALID;
        ReadHeader(block);
        *value = h.applicationByte();
        return VDF_OK;
    case VDF_PAGE_SET_UPPER_FLAGS:
        if (!value) return VDF_INVALID;
        // The header is read again first, so that writing it back changes the flags alone and does
        // not restore stale counts. With flags 0x00011234, a value of 5 gives 0x00051234.
        ReadHeader(block);
        h.at(VDF_H_FLAGS) = (h.flags() & 0xFFFF) | ((*value & 0xFFFF) << 16);
        WriteHeader(block);
        return VDF_OK;
    case VDF_PAGE_GET_LOWER_FLAGS:
        if (!value) return VDF_INVALID;
        ReadHeader(block);
        *value = h.flags() & 0xFFFF;
        return VDF_OK;
    case VDF_PAGE_WRITE_CHAIN:
        // A null buffer is accepted with length 0, which WriteChain stores as a single page with
        // no data.
        if (!value || (!bytes && *value) || !vdf_pages_in_groups(h, page, 1)) return VDF_INVALID;
        ReadHeader(block);
        WriteChain(block, page, bytes, *value);
        // WriteChain only queues the old chain's further pages for freeing and counts new ones in
        // the header image; this call writes the header and then clears the queued bits in the
        // bitmaps.
        FinishChange(block);
        return VDF_OK;
    case VDF_PAGE_SET_LOWER_FLAGS:
    case VDF_PAGE_DELETE_KEY:
    case VDF_PAGE_FREE:
    case VDF_PAGE_FREE_CHAIN:
    case VDF_PAGE_MARK_USED:
    case VDF_PAGE_WRITE_HEADER:
        break;
    default:
        return VDF_INVALID;
    }

    // The operations below change the file's structure and run under the header lock.
    if ((op == VDF_PAGE_SET_LOWER_FLAGS && !value) ||
        (op == VDF_PAGE_DELETE_KEY && (!bytes || page >= h.indexCount())) ||
        ((op == VDF_PAGE_FREE || op == VDF_PAGE_MARK_USED) && (page == 0 || kind == 0 || kind > 8)) ||
        (op == VDF_PAGE_FREE_CHAIN && page == 0))
        return VDF_INVALID;
    VdfHeaderHold hold(this, block);
    if (hold.Take() != VDF_OK) return VDF_LOCKED;
    // Reading the header replaces the image in memory, which is the very thing
    // VDF_PAGE_WRITE_HEADER is asked to write, so that operation skips it. It does nothing in the
    // switch below and leaves the writing to FinishChange.
    if (op != VDF_PAGE_WRITE_HEADER) ReadHeader(block);
    switch (op) {
    case VDF_PAGE_SET_LOWER_FLAGS: {
        // Under network locking the owner byte stays this station's until the lock is released.
        const DWORD owner = networkLocking_ ? h.ownerStation() : 0;
        // Only the low 16 bits come from the caller; the application byte is carried over from the
        // header just read.
        h.at(VDF_H_FLAGS) =
            (h.applicationByte() << VDF_FLAG_APP_SHIFT) | (*value & 0xFFFF) | (owner << VDF_FLAG_OWNER_SHIFT);
        break;
    }
    case VDF_PAGE_DELETE_KEY:
        IndexDelete(block, page, bytes);
        break;
    // `kind` is the run length, 1 to 8, and the run must lie in one bitmap byte. Page numbers
    // start at 1, so page 7 is bit 6: two pages from it fit, while three would cross into the next
    // byte, which FreePages treats as fatal.
    case VDF_PAGE_FREE:
        FreePages(block, page, kind);
        break;
    case VDF_PAGE_FREE_CHAIN:
        FreeChain(block, page);
        break;
    case VDF_PAGE_MARK_USED:
        MarkPagesUsed(block, page, kind);
        break;
    default:
        break;
    }
    FinishChange(block);
    return VDF_OK;
}
