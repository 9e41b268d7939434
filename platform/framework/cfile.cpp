/*
 * Gives access to files over C runtime descriptors and turns failures into exceptions that carry a
 * cause, the errno value and the file's name. Open reports failure through its return value and an
 * optional exception object, while the constructors and the reads, writes and seeks throw. CFile
 * moves bytes unchanged and unbuffered. CStdioFile adds a read buffer for lines, so the descriptor
 * can stand ahead of the place the caller has reached; DropBuffer brings the two together again
 * before a write, a seek or a close. Line ends are translated only in its string methods, and only
 * without typeBinary.
 */
#include "platform/framework/cfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// The texts of the file exceptions; %1 is the file's name.
const char* const cause_texts[] = {
    "No error occurred with %1.",
    "An error occurred with the file %1.",
    "The file %1 does not exist.",
    "The path of %1 is not valid.",
    "Too many files are open to open %1.",
    "Access to %1 was denied.",
    "The file handle of %1 is not valid.",
    "%1 is the current directory and cannot be removed.",
    "The directory of %1 is full.",
    "A seek in %1 went outside the file.",
    "A device error occurred with %1.",
    "%1 is in use by another program.",
    "Part of %1 is locked by another program.",
    "The disk is full; %1 could not be written.",
    "The end of %1 was reached.",
};

} // namespace

// ENOENT also covers a missing directory in the path, so that case comes out as fileNotFound and
// not badPath. A value without a case becomes generic; the raw errno travels beside the cause, so
// it is not lost.
int CFileException::ErrnoToException(int err) {
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
        return lockViolation;
    case EINVAL:
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

void CFileException::ThrowErrno(int err, LPCSTR file_name) {
    AfxThrowFileException(ErrnoToException(err), err, file_name);
}

BOOL CFileException::GetErrorMessage(LPSTR error, UINT max, UINT* help_context) {
    if (help_context) *help_context = 0;
    // The cause indexes cause_texts directly, so the table must keep the order of the enum from
    // none to endOfFile; a value outside that range is shown as generic.
    int cause = m_cause >= none && m_cause <= endOfFile ? m_cause : generic;
    CString text = cause_texts[cause];
    int at = text.Find("%1");
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    // In "The file %1 does not exist." the marker is at 9, so Left(9), the name and Mid(11) are
    // joined. Each text in the table needs its %1 for this to work; a %1 inside the name itself is
    // left as it is.
    text = text.Left(at) + name + text.Mid(at + 2);
    afx_copy_message(text, error, max);
    return TRUE;
}

void AfxThrowFileException(int cause, LONG os_error, LPCSTR file_name) {
    throw new CFileException(cause, os_error, file_name);
}

CFile::CFile(LPCSTR file_name, UINT open_flags) {
    // The local object only collects the failure. What is thrown is a new object on the heap,
    // because handlers catch these exceptions by pointer.
    CFileException e;
    if (!Open(file_name, open_flags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    if (IsOpen()) Abort();
}

BOOL CFile::Open(LPCSTR file_name, UINT open_flags, CFileException* error) {
    // A file still open is closed first and stays closed even when the new open fails; by then the
    // object already carries the new name.
    if (IsOpen()) Abort();
    m_strFileName = file_name;
    // The descriptor is binary whatever the caller asks for, so the runtime never changes line
    // ends and offsets count real bytes.
    int flags = _O_BINARY | _O_NOINHERIT;
    switch (open_flags & 3) {
    case modeRead:
        flags |= _O_RDONLY;
        break;
    case modeWrite:
        flags |= _O_WRONLY;
        break;
    default:
        flags |= _O_RDWR;
        break;
    }
    // modeNoTruncate matters only together with modeCreate: the file is made when missing, but
    // existing contents are kept.
    if (open_flags & modeCreate) flags |= _O_CREAT | ((open_flags & modeNoTruncate) ? 0 : _O_TRUNC);
    // A null or empty name never reaches _open; it fails as ENOENT and so is reported as
    // fileNotFound.
    int fd = file_name && *file_name ? _open(file_name, flags) : (errno = ENOENT, -1);
    if (fd < 0) {
        if (error) {
            error->m_cause = CFileException::ErrnoToException(errno);
            error->m_lOsError = errno;
            error->m_strFileName = file_name;
        }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::Close() {
    if (!IsOpen()) return;
    int fd = m_hFile;
    // The handle is forgotten before the close, so when the throw below happens the object already
    // counts as closed and the destructor does not close the descriptor a second time.
    m_hFile = hFileNull;
    if (_close(fd) != 0) CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Abort() {
    if (!IsOpen()) return;
    _close(m_hFile);
    m_hFile = hFileNull;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (count == 0) return 0;
    int n = _read(m_hFile, buffer, count);
    if (n < 0) CFileException::ThrowErrno(errno, m_strFileName);
    // Fewer bytes than asked for is no error here; 0 for a nonzero count means the end of the
    // file.
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (count == 0) return;
    int n = _write(m_hFile, buffer, count);
    if (n < 0) CFileException::ThrowErrno(errno, m_strFileName);
    // A write that stops short without an errno is reported as a full disk, with ENOSPC supplied
    // by hand.
    if (static_cast<UINT>(n) < count) AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
}

LONG CFile::Seek(LONG offset, UINT from) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    LONG at = _lseek(m_hFile, offset, static_cast<int>(from));
    if (at < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return at;
}

DWORD CFile::GetPosition() const {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    LONG at = _tell(m_hFile);
    if (at < 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<DWORD>(at);
}

DWORD CFile::GetLength() const {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    LONG n = _filelength(m_hFile);
    if (n < 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<DWORD>(n);
}

void CFile::SetLength(DWORD length) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (_chsize(m_hFile, static_cast<LONG>(length)) != 0) CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Flush() {
    if (IsOpen() && _commit(m_hFile) != 0) CFileException::ThrowErrno(errno, m_strFileName);
}

CString CFile::GetFileName() const {
    // The later of the two separators wins: in "a\b/c.txt" they are at 1 and 3, so the name starts
    // at 4. With neither, both searches give -1 and the whole string is returned.
    int at = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(at + 1);
}

BOOL CFile::GetStatus(LPCSTR file_name, CFileStatus& status) {
    if (!file_name || !*file_name) return FALSE;
    std::string posix = map_path(file_name);
    struct stat sb {};
    // Failure is only a FALSE return, never an exception, and status is still untouched at this
    // point.
    if (stat(posix.c_str(), &sb) != 0) return FALSE;
    status.m_ctime = CTime(sb.st_ctime);
    status.m_mtime = CTime(sb.st_mtime);
    status.m_atime = CTime(sb.st_atime);
    status.m_size = static_cast<LONG>(sb.st_size);
    DWORD attributes = GetFileAttributesA(file_name);
    status.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attributes & 0x3F);
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", file_name);
    return TRUE;
}

void CFile::Rename(LPCSTR old_name, LPCSTR new_name) {
    // Without the EACCES fallback, a failure that left errno at 0 would be thrown with the cause
    // none.
    if (!MoveFileA(old_name, new_name)) CFileException::ThrowErrno(errno ? errno : EACCES, old_name);
}

void CFile::Remove(LPCSTR file_name) {
    if (!DeleteFileA(file_name)) CFileException::ThrowErrno(errno ? errno : EACCES, file_name);
}

CStdioFile::CStdioFile(LPCSTR file_name, UINT open_flags) {
    CFileException e;
    if (!Open(file_name, open_flags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

BOOL CStdioFile::Open(LPCSTR file_name, UINT open_flags, CFileException* error) {
    // This has to come before the base class replaces the descriptor: the bytes held belong to the
    // old file and would otherwise be read as the start of the new one.
    DropBuffer();
    m_text = (open_flags & typeBinary) == 0;
    return CFile::Open(file_name, open_flags, error);
}

void CStdioFile::Close() {
    DropBuffer();
    CFile::Close();
}

void CStdioFile::Abort() {
    DropBuffer();
    CFile::Abort();
}

int CStdioFile::NextByte() {
    if (m_next >= m_buffer.size()) {
        m_buffer.resize(4096);
        m_next = 0;
        UINT n = CFile::Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        m_buffer.resize(n);
        // The buffer is empty now, so a later call asks the file again and sees data appended in
        // the meantime.
        if (n == 0) return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_next++]);
}

void CStdioFile::DropBuffer() {
    // The file's own position is ahead by what was read and not taken yet.
    if (m_next < m_buffer.size() && IsOpen())
        _lseek(m_hFile, -static_cast<LONG>(m_buffer.size() - m_next), SEEK_CUR);
    // For example, with 4096 bytes read and 100 taken, the descriptor has just moved back 3996, to
    // the caller's place.
    m_buffer.clear();
    m_next = 0;
}

// Returns FALSE only when not one byte was left, so an empty line gives TRUE with an empty string,
// and a last line without a line end is still delivered.
BOOL CStdioFile::ReadString(CString& line) {
    std::string text;
    int c;
    bool any = false;
    while ((c = NextByte()) >= 0) {
        any = true;
        if (c == '\n') break;
        text += static_cast<char>(c);
    }
    // Only a '\r' directly before the '\n' goes; one that ends the file without a '\n' stays in
    // the text.
    if (m_text && !text.empty() && text.back() == '\r' && c == '\n') text.pop_back();
    line = CString(text);
    return any;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT max) {
    if (!buffer || max == 0) return nullptr;
    UINT n = 0;
    int c = -1;
    // One place is kept for the terminator, so max 10 stores at most 9 characters; the rest of a
    // longer line is left for the next call. The '\n' is stored, unlike in the CString form.
    while (n + 1 < max && (c = NextByte()) >= 0) {
        if (m_text && c == '\r') {
            int d = NextByte();
            if (d == '\n') {
                c = '\n';
            } else if (d >= 0) {
                // The byte after a lone '\r' is given back. This works even if fetching it
                // refilled the buffer, since m_next is then 1 and returns to 0.
                --m_next;
            }
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return n == 0 ? nullptr : buffer;
}

void CStdioFile::WriteString(LPCSTR text) {
    if (!text) return;
    if (!m_text) {
        Write(text, static_cast<UINT>(std::strlen(text)));
        return;
    }
    std::string out;
    for (const char* p = text; *p; ++p) {
        // "a\nb" goes out as four bytes, with '\r' put before the '\n'.
        if (*p == '\n') out += '\r';
        out += *p;
    }
    Write(out.data(), static_cast<UINT>(out.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT n = 0;
    // Buffered bytes come first, as they precede the descriptor's position; only the remainder is
    // read straight from the file, without line end translation.
    while (n < count && m_next < m_buffer.size())
        out[n++] = static_cast<BYTE>(m_buffer[m_next++]);
    if (n < count) {
        DropBuffer();
        n += CFile::Read(out + n, count - n);
    }
    return n;
}

void CStdioFile::Write(const void* buffer, UINT count) {
    // Without this the data would land after the read-ahead instead of where the caller stopped
    // reading.
    DropBuffer();
    CFile::Write(buffer, count);
}

LONG CStdioFile::Seek(LONG offset, UINT from) {
    DropBuffer();
    return CFile::Seek(offset, from);
}

DWORD CStdioFile::GetPosition() const {
    // Takes off what was read ahead: at 4096 with 100 bytes taken, 4096 - 3996 gives 100.
    return CFile::GetPosition() - static_cast<DWORD>(m_buffer.size() - m_next);
}
