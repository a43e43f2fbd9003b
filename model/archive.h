// The show file's byte stream: little-endian primitives, length-prefixed strings, counts, object
// references with a shared class/object index table, and object and string lists. One archive
// writes or reads one stream, through a byte sink or a byte source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/object.h"
#include "model/wintypes.h"

namespace ko {

class CKoDoc;

// ---------------------------------------------------------------------------------------------
// Byte sinks and sources

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all n bytes or throws.
    virtual void Write(const uint8_t* data, size_t n) = 0;
    // Makes everything written so far durable where that means something (a file). May throw.
    virtual void Flush() {}
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes; fewer only at the end of the stream. May throw on an I/O error.
    virtual size_t Read(uint8_t* data, size_t n) = 0;
    // The bytes left before the end of the stream.
    virtual uint64_t Remaining() const = 0;
};

class MemorySink : public ByteSink {
public:
    void Write(const uint8_t* data, size_t n) override;
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads a byte range that the caller keeps alive.
class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    explicit MemorySource(const std::vector<uint8_t>& bytes)
        : MemorySource(bytes.data(), bytes.size()) {}
    size_t Read(uint8_t* data, size_t n) override;
    uint64_t Remaining() const override { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A file written through a descriptor. I/O failures throw std::system_error carrying errno.
// The caller decides where the file lives (a temporary file renamed into place on success).
class FileSink : public ByteSink {
public:
    // Creates or truncates `path` (mode 0666 before the umask). Throws std::system_error.
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(const uint8_t* data, size_t n) override;
    void Flush() override;  // fsync
    // Flushes and closes; further writes are errors. Throws on failure.
    void Close();

private:
    std::string m_path;
    int m_fd = -1;
};

// A regular file read through a descriptor. Throws std::system_error carrying errno.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    size_t Read(uint8_t* data, size_t n) override;
    uint64_t Remaining() const override { return m_size - m_pos; }

private:
    std::string m_path;
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
};

// ---------------------------------------------------------------------------------------------
// Failures

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        generic = 1,
        endOfFile = 3,  // a value, a string or a block reaches past the end of the stream
        badIndex = 5,   // an object or class index out of range or of the wrong kind
        badClass = 6,   // no such class, a name too long or cut short, a class the list refuses
        badSchema = 7,  // a class description with another schema than the class's
    };

    explicit CArchiveException(int cause);
    int m_cause;
};

// ---------------------------------------------------------------------------------------------
// The archive

class CArchive {
public:
    explicit CArchive(ByteSink& sink);      // storing
    explicit CArchive(ByteSource& source);  // loading
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_sink != nullptr; }
    bool IsLoading() const { return m_source != nullptr; }

    // Writes out what is buffered (storing). Call after a successful store.
    void Flush();

    // Primitives, little-endian.
    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(double v);
    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(double& v);

    // POINT as LONG x, y; RECT as LONG left, top, right, bottom.
    CArchive& operator<<(const CPoint& p);
    CArchive& operator<<(const CRect& r);
    CArchive& operator>>(CPoint& p);
    CArchive& operator>>(CRect& r);

    // Strings: 8-bit text with a 1-, 3- or 7-byte length prefix. The reader also takes the
    // wide-text marker and converts UTF-16LE text to Windows-1252.
    CArchive& operator<<(const std::string& s);
    CArchive& operator>>(std::string& s);

    // WORD-coded integers: the low 16 bits stored, loaded zero-extended (-1 comes back 65535).
    void WriteWordInt(int v) { *this << static_cast<WORD>(static_cast<uint32_t>(v) & 0xFFFF); }
    int ReadWordInt();
    // A flag stored as WORD 0 or 1 and loaded as (WORD != 0).
    void WriteWordBool(bool v) { *this << static_cast<WORD>(v ? 1 : 0); }
    bool ReadWordBool() { return ReadWordInt() != 0; }
    // A point as two WORD-coded integers (the oldest record forms).
    CPoint ReadWordPoint();

    // Raw blocks. Read gives the number of bytes read, fewer at the end of the stream.
    void Write(const void* data, size_t n);
    size_t Read(void* data, size_t n);
    // Reads exactly n bytes, or fails with end of file.
    void ReadExact(void* data, size_t n);

    // List lengths: WORD, or WORD 0xFFFF and a DWORD.
    void WriteCount(uint32_t n);
    uint32_t ReadCount();

    // Object references. ReadObject with a requested class accepts that class and those
    // derived from it (null accepts any); it gives null, an object read earlier, or a new
    // object that the caller then owns.
    void WriteObject(const CObject* obj);
    CObject* ReadObject(const CRuntimeClass* requested);

    // The element of an owned list: a new object of exactly one of the accepted classes. A
    // null or a reference to an object read earlier fails with bad index; another class
    // fails with bad class.
    std::unique_ptr<CObject> ReadOwnedObject(std::initializer_list<const CRuntimeClass*> accepted);

    // Loading: accounts for memory that a record sizes from stored numbers ahead of the data
    // that fills it (slot and vertex arrays). The total may reach 64 MiB plus 64 times the
    // stream's size, far beyond what a real show needs; past that the stream is malformed and
    // loading fails with end of file, so a small damaged file cannot claim gigabytes.
    void ChargeAllocation(uint64_t bytes);

    // The number of indices an archive may give out (0 included); one more fails with bad
    // index. Lowered only by tests.
    static constexpr uint32_t kMaxIndexCount = 0x3FFFFFFE;
    void SetMaxIndexCountForTesting(uint32_t n) { m_maxIndexCount = n; }

    // The document the stream belongs to, for records that need it (may be null).
    CKoDoc* m_pDocument = nullptr;

private:
    struct LoadEntry {
        const CObject* object = nullptr;
        const CRuntimeClass* cls = nullptr;
    };

    void Put(const uint8_t* data, size_t n);
    void PutWord(WORD v) { *this << v; }
    uint32_t NextIndex();
    const CRuntimeClass* ReadClassAndTag(uint32_t& objectIndex);
    std::unique_ptr<CObject> ReadNewObject(const CRuntimeClass* cls);
    uint32_t ReadStringLength(bool allowWideMarker, bool& wide);
    void CheckRemaining(uint64_t n);

    ByteSink* m_sink = nullptr;
    ByteSource* m_source = nullptr;
    std::vector<uint8_t> m_buffer;  // storing: bytes not yet handed to the sink
    uint64_t m_allocationBudget = 0;  // loading: what ChargeAllocation may still take

    uint32_t m_nextIndex = 1;
    uint32_t m_maxIndexCount = kMaxIndexCount;
    std::unordered_map<const void*, uint32_t> m_storeMap;  // object or class -> index
    std::vector<LoadEntry> m_loadTable;                      // index -> object or class
};

// ---------------------------------------------------------------------------------------------
// Lists

template <class T>
using OwnedList = std::vector<std::unique_ptr<T>>;

// An owned object list: the count, then each element as an object reference, head to tail.
// Loading appends to the list; each element must be of exactly one of the accepted classes.
template <class T>
void SerializeObjectList(CArchive& ar, OwnedList<T>& list,
                         std::initializer_list<const CRuntimeClass*> accepted) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(list.size()));
        for (const auto& p : list) ar.WriteObject(p.get());
        return;
    }
    const uint32_t n = ar.ReadCount();
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<CObject> obj = ar.ReadOwnedObject(accepted);
        T* typed = dynamic_cast<T*>(obj.get());
        if (!typed) throw CArchiveException(CArchiveException::badClass);
        std::unique_ptr<T> owned(typed);
        obj.release();
        list.push_back(std::move(owned));
    }
}

// A string list: the count, then each string, head to tail. Loading appends.
template <class Container>
void SerializeStringList(CArchive& ar, Container& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(list.size()));
        for (const std::string& s : list) ar << s;
        return;
    }
    const uint32_t n = ar.ReadCount();
    for (uint32_t i = 0; i < n; ++i) {
        std::string s;
        ar >> s;
        list.push_back(std::move(s));
    }
}

}  // namespace ko
