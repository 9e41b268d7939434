// The validator's file access, the control-unit step, Validate and the header getters.
#include "files/validation/file_validator.h"

#include <algorithm>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_format.h"
#include "core/records/vdf_station_lock.h"
#include "files/validation/validation_checks.h"
#include "platform/base/file_view.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"
#include "platform/window/window.h"

namespace {

constexpr DWORD kFixedWords = VDF_HEADER_FIXED_SIZE / 4;
// Reads of at most this many bytes go through the file's view.
constexpr size_t kViewedRead = 64;
// Bytes of the header image read whatever the unit size says, so that the fixed part is always there.
constexpr DWORD kHeaderImageMinimum = VDF_MIN_UNIT_SIZE;
constexpr BYTE kOwnerByte = 7; // the top byte of the flags word

} // namespace

CFileValidator::CFileValidator() = default;

CFileValidator::~CFileValidator() {
    Close();
}

int CFileValidator::FileExists(const std::string& path) {
    return file_exists(path.c_str()) ? 1 : 0;
}

bool CFileValidator::ReadUnit(uint64_t unit, DWORD units, std::vector<BYTE>* buffer) const {
    const DWORD U = Word(VDF_H_UNIT_SIZE);
    return ReadBytes(unit * U, uint64_t(units) * U, buffer);
}

bool CFileValidator::ReadBytes(uint64_t offset, uint64_t size, std::vector<BYTE>* buffer) const {
    if (m_fd < 0 || offset + size > m_fileLength || offset > uint64_t(INT32_MAX)) return false;
    buffer->resize(size_t(size));
    // The links at the head of a page are looked at through the view, which copies nothing else of the
    // page; whole pages are read in batches.
    const auto readDisk = [this](uint64_t at, BYTE* out, size_t count) {
        return (count <= kViewedRead && m_view && file_view_read(m_view, at, out, count)) ||
               m_reads.Read(at, out, count);
    };
    return m_journal.Read(offset, size_t(size), m_diskLength, readDisk, buffer->data());
}

int CFileValidator::Open(const std::string& path) {
    Close();
    m_path = path;
    m_openNote.clear();
    const int fd = vdf_open_shared(path.c_str(), _O_RDONLY);
    if (fd < 0) return m_status = VDF_CANNOT_OPEN;
    const LONG length = _filelength(fd);
    BYTE first[8] = {};
    const bool readFirst = length >= 8 && _read(fd, first, 8) == 8;
    const DWORD U = read_le32(first);
    const DWORD type = read_le32(first + 4) & VDF_FLAG_TYPE_MASK;
    // A unit size that no header unit can have, or a file that does not hold its header unit, leaves
    // nothing to validate; neither does a file of a type that is not a record file's.
    if (!readFirst || U < 8 || U % 4 != 0 || U > VDF_MAX_UNIT_SIZE || uint64_t(length) < U || type < 1 ||
        type > 3) {
        _close(fd);
        return m_status = VDF_INVALID;
    }
    m_fd = fd;
    m_reads.Reset(fd);
    m_view = file_view_open(fd);
    // A journal that a killed writer left whole is applied in memory: the file is validated as the
    // next opener will find it, and neither it nor the journal is written.
    m_diskLength = uint64_t(length);
    m_journalUnreadable = m_journal.Load(path, U) == VdfJournalState::Unusable;
    m_fileLength = m_journal.Length(m_diskLength);
    m_header.assign(kFixedWords, 0);
    m_header[VDF_H_UNIT_SIZE] = U;
    std::vector<BYTE> unit;
    if (!ReadUnit(0, 1, &unit)) {
        Close();
        return m_status = VDF_INVALID;
    }
    unit.resize(std::max<size_t>(unit.size(), kHeaderImageMinimum), 0);
    m_header.assign(unit.size() / 4, 0);
    for (size_t w = 0; w < m_header.size(); ++w)
        m_header[w] = read_le32(unit.data() + 4 * w);
    m_open = 1;

    ClearOwnerStation();

    // The bitmaps cover the bitmap groups the header names, but never more than the file can hold.
    const uint64_t fileUnits = m_fileLength / U;
    const uint64_t groups = std::min<uint64_t>(Word(VDF_H_BITMAP_COUNT), fileUnits);
    const DWORD B = PagesPerBitmap();
    uint64_t limit = std::min<uint64_t>(groups * U * 8, fileUnits);
    while (limit > 0 && vdf_unit_of_page(DWORD(limit), B) >= fileUnits)
        --limit;
    m_pageLimit = DWORD(limit);
    m_rebuilt.assign(size_t(groups * U), 0);
    m_stored.assign(size_t(groups * U), 0);
    m_recordStarts.assign(size_t(groups * U), 0);
    return m_status = 0;
}

// A station that ended without closing the file leaves its number in the owner byte; it is cleared
// when the header lock is free at once and the station holds no lock of its byte (vdf_station_lock.h). A
// station that holds the lock now, or a file this station cannot write, keeps its byte, and the validation
// says so.
void CFileValidator::ClearOwnerStation() {
    const DWORD owner = Word(VDF_H_FLAGS) >> VDF_FLAG_OWNER_SHIFT;
    if (owner == 0) return;
    const DWORD U = Word(VDF_H_UNIT_SIZE);
    const std::string station = std::to_string(owner);
    const int fd = _open(m_path.c_str(), _O_RDWR | _O_BINARY | _O_REGULAR_ONLY, 0);
    if (fd < 0) {
        m_openNote = "Owner station " + station + " not removed: the file cannot be written";
        return;
    }
    if (_lseek(fd, 0, SEEK_SET) != 0 || _locking(fd, _LK_NBLCK, LONG(U)) != 0 ||
        vdf_station_alive(fd, BYTE(owner))) {
        m_openNote = "Owner station " + station + " not removed: the file is in use";
        _close(fd);
        return;
    }
    BYTE zero = 0;
    if (_lseek(fd, kOwnerByte, SEEK_SET) == kOwnerByte && _write(fd, &zero, 1) == 1) {
        m_header[VDF_H_FLAGS] &= ~(DWORD(0xFF) << VDF_FLAG_OWNER_SHIFT);
    } else {
        m_openNote = "Owner station " + station + " not removed: the file cannot be written";
    }
    _lseek(fd, 0, SEEK_SET);
    _locking(fd, _LK_UNLCK, LONG(U));
    _close(fd);
}

int CFileValidator::Close() {
    file_view_close(m_view);
    m_view = nullptr;
    if (m_fd >= 0) _close(m_fd);
    m_fd = -1;
    m_open = 0;
    m_pageLimit = 0;
    m_fileLength = 0;
    m_diskLength = 0;
    m_journal.Clear();
    m_journalUnreadable = false;
    m_header.clear();
    m_rebuilt.clear();
    m_stored.clear();
    m_recordStarts.clear();
    m_seen.clear();
    m_record.clear();
    return 0;
}

std::string CFileValidator::GetResultLine(int index) const {
    if (index < 0 || size_t(index) >= m_resultLines.size()) return std::string();
    return m_resultLines[size_t(index)];
}

// ---- header words ----

DWORD CFileValidator::Word(DWORD w) const {
    return w < m_header.size() ? m_header[w] : 0;
}

DWORD CFileValidator::DescriptorCapacity() const {
    return m_header.size() > kFixedWords ? DWORD((m_header.size() - kFixedWords) / VDF_D_WORDS) : 0;
}

DWORD CFileValidator::Descriptor(DWORD index, DWORD field) const {
    return Word(VDF_H_DESCRIPTORS + VDF_D_WORDS * index + field);
}

DWORD CFileValidator::SegmentWord(DWORD segment, DWORD field) const {
    const uint64_t w = uint64_t(VDF_H_DESCRIPTORS) + uint64_t(VDF_D_WORDS) * Word(VDF_H_INDEX_COUNT) +
                       uint64_t(VDF_S_WORDS) * segment + field;
    return w < m_header.size() ? m_header[size_t(w)] : 0;
}

DWORD CFileValidator::IndexPageSize() const {
    const DWORD U = Word(VDF_H_UNIT_SIZE);
    return (Word(VDF_H_FLAGS) & VDF_FLAG_BIG_INDEX) ? VDF_BIG_INDEX_UNITS * U : U;
}

DWORD CFileValidator::PagesPerBitmap() const {
    const DWORD B = Word(VDF_H_PAGES_PER_BITMAP);
    return B != 0 ? B : Word(VDF_H_UNIT_SIZE) * 8;
}

DWORD CFileValidator::GetRecordCount() const {
    return m_open ? Word(VDF_H_RECORD_COUNT) : 0;
}
DWORD CFileValidator::GetUnitSize() const {
    return m_open ? Word(VDF_H_UNIT_SIZE) : 0;
}
DWORD CFileValidator::GetIndexCount() const {
    return m_open ? Word(VDF_H_INDEX_COUNT) : 0;
}
DWORD CFileValidator::GetSegmentCount() const {
    return m_open ? Word(VDF_H_SEGMENT_COUNT) : 0;
}
DWORD CFileValidator::GetFlags() const {
    return m_open ? Word(VDF_H_FLAGS) : 0;
}
int CFileValidator::IsVariableLength() const {
    return m_open && Word(VDF_H_KEY_SPAN) == 0 ? 1 : 0;
}
int CFileValidator::IsDataFile() const {
    return m_open && (Word(VDF_H_FLAGS) & VDF_FLAG_TYPED) ? 1 : 0;
}

// ---- checks ----

std::string CFileValidator::FormatCheck(int kind, int shown, int number, DWORD p1, DWORD p2, DWORD p3,
                                        DWORD p4, DWORD p5) {
    const DWORD values[5] = {p1, p2, p3, p4, p5};
    return format_check_line(kind, shown, number, values);
}

bool CFileValidator::Check(int number, DWORD p1, DWORD p2, DWORD p3, DWORD p4, DWORD p5) {
    const ValidationCheck* check = find_validation_check(number);
    if (!check) return false;
    m_checkText = FormatCheck(check->kind, check->shown, number, p1, p2, p3, p4, p5);
    if (m_checkText.empty()) return false;
    m_resultLines.push_back(m_checkText);
    if (check->fatal) m_fatal = 1;
    return true;
}

// ---- Validate ----

namespace {

// Puts `text` in place of the headline at `at` when lines follow it; true when they do.
bool replace_headline_when_lines(std::vector<std::string>* lines, size_t at, const std::string& text) {
    if (lines->size() <= at + 1) return false;
    (*lines)[at] = text;
    return true;
}

} // namespace

int CFileValidator::Validate() {
    m_allOk = 1;
    m_recordCountZero = 0;
    m_resultLines.clear();
    if (!m_open) {
        m_resultLines.push_back("File not open");
        m_allOk = 0;
        return int(m_resultLines.size());
    }
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (!m_openNote.empty()) m_resultLines.push_back(m_openNote);
    // Changes that cannot be read are pending: what the file holds is not what its openers will see.
    if (m_journalUnreadable) {
        m_resultLines.push_back(vdf_journal_unreadable_note(m_path));
        m_allOk = 0;
    }

    m_headline = m_resultLines.size();
    m_resultLines.push_back("Validation of fcs OK");
    CheckControlUnit();
    if (m_fatal) {
        m_resultLines[m_headline] = "Fatal Error.  Validation of fcs not OK";
        m_allOk = 0;
        return int(m_resultLines.size());
    }
    if (replace_headline_when_lines(&m_resultLines, m_headline, "Error.  Validation of fcs not OK"))
        m_allOk = 0;

    // A file without records has nothing more to walk; errors of its header still stand.
    if (Word(VDF_H_RECORD_COUNT) == 0) {
        m_resultLines.push_back("Record count zero");
        m_recordCountZero = 1;
        return int(m_resultLines.size());
    }

    m_headline = m_resultLines.size();
    m_resultLines.push_back("Validation of indexes OK");
    CheckIndexes();
    if (replace_headline_when_lines(&m_resultLines, m_headline, "Error.  Validation of indexes not OK")) {
        m_allOk = 0;
        return int(m_resultLines.size());
    }

    m_headline = m_resultLines.size();
    m_resultLines.push_back("Validation of data OK");
    CheckDataChain();
    if (replace_headline_when_lines(&m_resultLines, m_headline, "Error.  Validation of datachain not OK")) {
        m_allOk = 0;
        return int(m_resultLines.size());
    }
    CheckDataUnits();
    if (replace_headline_when_lines(&m_resultLines, m_headline, "Error.  Validation of dataunits not OK")) {
        m_allOk = 0;
        return int(m_resultLines.size());
    }

    m_headline = m_resultLines.size();
    m_resultLines.push_back("Validation of bitmaps OK");
    CompareBitmaps();
    if (replace_headline_when_lines(&m_resultLines, m_headline, "Error.  Validation of bitmaps not OK"))
        m_allOk = 0;
    return int(m_resultLines.size());
}

// ---- the control unit ----

int CFileValidator::CheckControlUnit() {
    m_fatal = 0;
    if (!m_open) return int(m_resultLines.size());
    const DWORD U = Word(VDF_H_UNIT_SIZE);
    const DWORD flags = Word(VDF_H_FLAGS);
    const bool typed = (flags & VDF_FLAG_TYPED) != 0;
    const DWORD groups = Word(VDF_H_BITMAP_COUNT);
    const DWORD inUse = Word(VDF_H_PAGES_IN_USE);
    const DWORD indexUnits = Word(VDF_H_INDEX_UNITS);
    const DWORD records = Word(VDF_H_RECORD_COUNT);
    const DWORD indexCount = Word(VDF_H_INDEX_COUNT);
    const DWORD segmentCount = Word(VDF_H_SEGMENT_COUNT);
    const DWORD maxRecord = Word(VDF_H_KEY_SPAN);
    const DWORD maxKey = Word(VDF_H_MAX_KEY_LENGTH);
    const DWORD B = Word(VDF_H_PAGES_PER_BITMAP);

    if (U < VDF_MIN_UNIT_SIZE && Check(1, U, VDF_MIN_UNIT_SIZE)) return int(m_resultLines.size());
    if (Check(2, flags & VDF_FLAG_TYPE_MASK, 3)) return int(m_resultLines.size());
    if (!typed && maxRecord == 0) Check(36);
    Check(3, Word(VDF_H_DATA_BYTES), U - VDF_DATA_PAGE_HEADER);
    Check(4, B, U * 8);
    if (groups == 0) {
        Check(5, Word(VDF_H_HINT_GROUP), m_filler);
        Check(6, Word(VDF_H_HINT_BYTE), m_filler);
    } else {
        Check(7, Word(VDF_H_HINT_GROUP), groups);
        Check(8, Word(VDF_H_HINT_BYTE), U);
    }
    if (records != 0) Check(10, groups, B != 0 ? (inUse + groups - 1) / B : 0);
    if (indexUnits == 0) {
        Check(11, inUse, m_filler);
    } else {
        Check(12, inUse, m_filler);
        Check(13, indexUnits, inUse);
    }
    if (records == 0) {
        Check(14, indexUnits, m_filler);
    } else {
        Check(15, indexUnits, m_filler);
        Check(16, inUse, records);
        Check(17, indexUnits, inUse - records);
        if (Check(18, indexCount, m_filler) || Check(19, segmentCount, m_filler) ||
            Check(20, segmentCount, indexCount))
            return int(m_resultLines.size());
        const uint64_t needed = uint64_t(VDF_HEADER_FIXED_SIZE) + uint64_t(VDF_DESCRIPTOR_SIZE) * indexCount +
                                uint64_t(VDF_SEGMENT_SIZE) * segmentCount;
        if (Check(21, U, DWORD(std::min<uint64_t>(needed, UINT32_MAX)))) return int(m_resultLines.size());
    }

    // The indexes and their key segments; only descriptors that lie inside the header unit are read.
    const DWORD indexes = std::min(indexCount, DescriptorCapacity());
    DWORD s = 0;
    DWORD largestKey = 0;
    uint64_t largestEnd = 0;
    for (DWORD i = 0; i < indexes; ++i) {
        const DWORD root = Descriptor(i, VDF_D_ROOT_PAGE);
        const DWORD depth = Descriptor(i, VDF_D_DEPTH);
        const DWORD segments = Descriptor(i, VDF_D_SEGMENT_COUNT);
        if (records == 0) {
            if (root != 0) Check(22, i, root);
            if (depth != 0) Check(23, i, depth, 0);
        } else {
            if (root == 0) Check(24, i);
            if (depth == 0) Check(25, i);
        }
        if (Check(26, Descriptor(i, VDF_D_FIRST_SEGMENT), s, i)) return int(m_resultLines.size());
        if (Check(27, segments + s, segmentCount, i)) return int(m_resultLines.size());
        // Summed wide: the segments' lengths come from the file, and a damaged file's sum passes 32 bits.
        uint64_t keyLength = 0;
        for (DWORD k = 0; k < segments; ++k) {
            const DWORD segment = s + k;
            const uint64_t at = uint64_t(VDF_H_DESCRIPTORS) + uint64_t(VDF_D_WORDS) * indexCount +
                                uint64_t(VDF_S_WORDS) * segment;
            if (at + VDF_S_WORDS > m_header.size()) break;
            const DWORD position = SegmentWord(segment, VDF_S_POSITION);
            const DWORD length = SegmentWord(segment, VDF_S_LENGTH);
            if (maxRecord != 0) {
                Check(28, position, maxRecord - 1, segment);
                Check(29, length, m_filler);
                const uint64_t end = uint64_t(position) + length;
                if (end > largestEnd) {
                    Check(30, DWORD(end), maxRecord, segment);
                    largestEnd = end;
                }
            }
            keyLength += length;
        }
        if (typed) ++keyLength;
        const DWORD shownKeyLength = DWORD(std::min<uint64_t>(keyLength, UINT32_MAX));
        Check(31, shownKeyLength, Descriptor(i, VDF_D_KEY_LENGTH), i);
        Check(32, shownKeyLength, maxKey, i);
        const uint64_t slot = ((keyLength + 3) & ~uint64_t(3)) + 4;
        const DWORD pageSize = IndexPageSize();
        Check(33, Descriptor(i, VDF_D_ENTRIES_PER_PAGE),
              pageSize >= VDF_INDEX_PAGE_HEADER ? DWORD((pageSize - VDF_INDEX_PAGE_HEADER) / slot) : 0, i);
        largestKey = std::max(largestKey, shownKeyLength);
        s += segments;
    }
    Check(35, largestKey, maxKey);
    return int(m_resultLines.size());
}
