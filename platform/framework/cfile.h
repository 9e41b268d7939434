// Files of the framework: CFile over the platform's low-level files (binary, ANSI paths through the path
// mapping), CStdioFile with text lines, and the exceptions through which they report failures.
//
// As in the framework, reads, writes, seeks and the constructor that opens a file throw a `CFileException*`
// (the catcher calls Delete), while `Open` with an exception record reports a failure by its result and fills
// the record without throwing. A file open when its object is destroyed is closed without throwing.
//
// Sharing modes are accepted and not enforced: files here are shared as the system allows, and the program's
// own locking goes through byte-range locks.
#pragma once

#include "platform/base/types.h"
#include "platform/framework/cstring.h"
#include "platform/framework/ctime.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/object.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG os_error = -1, LPCSTR file_name = nullptr)
        : m_cause(cause), m_lOsError(os_error), m_strFileName(file_name) {}

    // The cause of a system error number (errno).
    static int ErrnoToException(int err);
    static int OsErrorToException(LONG os_error) { return ErrnoToException(static_cast<int>(os_error)); }
    [[noreturn]] static void ThrowErrno(int err, LPCSTR file_name = nullptr);

    BOOL GetErrorMessage(LPSTR error, UINT max, UINT* help_context = nullptr) override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG os_error = -1, LPCSTR file_name = nullptr);

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    LONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file; throws a CFileException on failure.
    CFile(LPCSTR file_name, UINT open_flags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in `error` when one is given; never throws.
    virtual BOOL Open(LPCSTR file_name, UINT open_flags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD length);
    virtual void Flush();

    CString GetFileName() const; // the name after the last path separator
    CString GetFilePath() const { return m_strFileName; }
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    // The status of a file by name; FALSE when it does not exist.
    static BOOL GetStatus(LPCSTR file_name, CFileStatus& status);
    static void Rename(LPCSTR old_name, LPCSTR new_name);
    static void Remove(LPCSTR file_name);

    int m_hFile = hFileNull;

protected:
    CString m_strFileName;
};

// Text lines over a file. In text mode (the default) a line read ends at LF with a CR before it dropped, and
// each LF written becomes CR LF, as the C library's text files do on the original platform.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCSTR file_name, UINT open_flags);

    BOOL Open(LPCSTR file_name, UINT open_flags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;

    // The next line without its line end; FALSE at the end of the file when nothing was read.
    BOOL ReadString(CString& line);
    // Up to `max` - 1 bytes of the next line, its LF kept; null at the end of the file.
    LPSTR ReadString(LPSTR buffer, UINT max);
    void WriteString(LPCSTR text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetPosition() const override;

private:
    // The next byte, -1 at the end.
    int NextByte();
    void DropBuffer();
    bool m_text = true;
    std::string m_buffer;
    size_t m_next = 0;
};
