/*
 * Serializes values and object graphs to a byte sink and reads them back from a byte source, in a
 * little-endian format with length-prefixed strings and counts. Writes collect in a 4096-byte
 * buffer that only Flush or a large write pushes to the sink. The destructor is defaulted and does
 * not flush. An archive built on a sink can only write, and one built on a source can only read;
 * the other direction throws with cause generic. Objects share one index counter with their
 * classes. The writer maps each class and object it has written to its index, and the reader
 * appends matching entries to m_loadTable in the same order, so a tag is a position in that table.
 * Format faults throw CArchiveException, and operating-system failures throw std::system_error
 * carrying errno.
 */
#include "model/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/base/text1252.h"

namespace ko {

namespace {

// A tag of 0 marks a null object. 0x7FFF is an escape meaning the real tag follows as a DWORD, and
// 0xFFFF introduces a class written for the first time.
constexpr WORD kNullTag = 0x0000;
constexpr WORD kLongTag = 0x7FFF;
constexpr WORD kNewClassTag = 0xFFFF;
// The top bit marks a class reference: bit 15 in a word tag, bit 31 in a DWORD tag.
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000u;
// After a 0xFF string prefix, this word announces UTF-16 text.
constexpr WORD kWideMarker = 0xFFFE;
constexpr size_t kMaxClassNameLength = 64;  // a name of this many bytes or more is refused
constexpr size_t kBufferSize = 4096;

// Every format fault goes through here, so callers see one exception type with a cause code.
[[noreturn]] void Fail(int cause) { throw CArchiveException(cause); }

// Reads the current errno. Callers whose failure came from no system call set errno themselves
// before calling it.
[[noreturn]] void ThrowErrno(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

// Any cause without its own text, such as generic, gets the catch-all message.
const char* CauseText(int cause) {
    switch (cause) {
        case CArchiveException::endOfFile: return "unexpected end of file";
        case CArchiveException::badIndex: return "bad object index";
        case CArchiveException::badClass: return "bad class";
        case CArchiveException::badSchema: return "bad schema";
        default: return "archive error";
    }
}

}  // namespace

CArchiveException::CArchiveException(int cause) : std::runtime_error(CauseText(cause)), m_cause(cause) {}

// ---------------------------------------------------------------------------------------------
// Sinks and sources

void MemorySink::Write(const uint8_t* data, size_t n) { m_bytes.insert(m_bytes.end(), data, data + n); }

// Copies at most what remains and returns the count. That count is short at the end of the data
// and 0 once all of it has been read.
size_t MemorySource::Read(uint8_t* data, size_t n) {
    const size_t k = std::min(n, m_size - m_pos);
    if (k) std::memcpy(data, m_data + m_pos, k);
    m_pos += k;
    return k;
}

FileSink::FileSink(const std::string& path) : m_path(path) {
    // O_TRUNC empties an existing file. The 0666 permissions are reduced by the process umask.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) ThrowErrno(path);
}

FileSink::~FileSink() {
    if (m_fd >= 0) ::close(m_fd);
}

// The loop is needed because ::write may take only part of the data. EINTR retries the write, and
// a zero-byte write counts as EIO so the loop cannot spin forever.
void FileSink::Write(const uint8_t* data, size_t n) {
    if (m_fd < 0) {
        errno = EBADF;
        ThrowErrno(m_path);
    }
    while (n > 0) {
        const ssize_t k = ::write(m_fd, data, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(m_path);
        }
        if (k == 0) {
            errno = EIO;
            ThrowErrno(m_path);
        }
        data += k;
        n -= static_cast<size_t>(k);
    }
}

void FileSink::Flush() {
    if (m_fd >= 0 && ::fsync(m_fd) != 0) ThrowErrno(m_path);
}

// Flushes before closing, and marks the descriptor closed first, so that even if ::close fails the
// destructor never closes it a second time.
void FileSink::Close() {
    if (m_fd < 0) return;
    Flush();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) ThrowErrno(m_path);
}

FileSource::FileSource(const std::string& path) : m_path(path) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. The fstat check then refuses
    // anything that is not a regular file.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) ThrowErrno(path);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        // errno is saved because ::close may overwrite it before the exception is built.
        const int e = errno;
        ::close(m_fd);
        errno = e;
        ThrowErrno(path);
    }
    if (!S_ISREG(st.st_mode)) {  // a FIFO or a device could block or never end
        ::close(m_fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ThrowErrno(path);
    }
    // The size taken at open bounds every Read. Read lowers it if the file turns out shorter.
    m_size = static_cast<uint64_t>(st.st_size);
}

FileSource::~FileSource() {
    if (m_fd >= 0) ::close(m_fd);
}

// Loops until n bytes are read or the known size is reached. A short result therefore only happens
// at the end of the file.
size_t FileSource::Read(uint8_t* data, size_t n) {
    size_t done = 0;
    while (done < n && m_pos < m_size) {
        const ssize_t k = ::read(m_fd, data + done, n - done);
        if (k < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(m_path);
        }
        if (k == 0) {  // the file shrank while it was read
            m_size = m_pos;
            break;
        }
        done += static_cast<size_t>(k);
        m_pos += static_cast<uint64_t>(k);
    }
    return done;
}

// ---------------------------------------------------------------------------------------------
// Archive

CArchive::CArchive(ByteSink& sink) : m_sink(&sink) { m_buffer.reserve(kBufferSize); }

// Table entry 0 stands for null. The allocation budget is 64 MiB plus 64 bytes per input byte; a
// 1000-byte source gets 67108864 + 64000. Capping the size at 2^50 keeps 64 * size within a
// uint64_t.
CArchive::CArchive(ByteSource& source) : m_source(&source) {
    m_loadTable.push_back({});  // index 0: null
    const uint64_t size = std::min<uint64_t>(source.Remaining(), uint64_t{1} << 50);
    m_allocationBudget = (uint64_t{64} << 20) + 64 * size;
}

// The budget only ever shrinks. Going over it is reported as endOfFile, the same as input that
// runs out.
void CArchive::ChargeAllocation(uint64_t bytes) {
    if (bytes > m_allocationBudget) Fail(CArchiveException::endOfFile);
    m_allocationBudget -= bytes;
}

CArchive::~CArchive() = default;

void CArchive::Flush() {
    if (!m_sink) return;
    if (!m_buffer.empty()) {
        m_sink->Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
    m_sink->Flush();
}

// Small writes collect in the buffer. When adding n bytes would pass 4096, the buffer goes to the
// sink first, and data of 4096 bytes or more then goes straight through. For example, with 4000
// bytes buffered, a 200-byte write sends the 4000 and buffers the 200.
void CArchive::Put(const uint8_t* data, size_t n) {
    if (!m_sink) Fail(CArchiveException::generic);
    if (m_buffer.size() + n > kBufferSize) {
        if (!m_buffer.empty()) {
            m_sink->Write(m_buffer.data(), m_buffer.size());
            m_buffer.clear();
        }
        if (n >= kBufferSize) {
            m_sink->Write(data, n);
            return;
        }
    }
    m_buffer.insert(m_buffer.end(), data, data + n);
}

// Lets a reader refuse a declared length before allocating room for it.
void CArchive::CheckRemaining(uint64_t n) {
    if (!m_source) Fail(CArchiveException::generic);
    if (n > m_source->Remaining()) Fail(CArchiveException::endOfFile);
}

// Any short read fails with endOfFile. Read, below, returns a short count instead and leaves the
// check to its caller.
void CArchive::ReadExact(void* data, size_t n) {
    if (!m_source) Fail(CArchiveException::generic);
    if (m_source->Read(static_cast<uint8_t*>(data), n) != n) Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* data, size_t n) { Put(static_cast<const uint8_t*>(data), n); }

size_t CArchive::Read(void* data, size_t n) {
    if (!m_source) Fail(CArchiveException::generic);
    return m_source->Read(static_cast<uint8_t*>(data), n);
}

// Bytes are written lowest first, whatever the host's byte order, and DecodeLE reverses this.
template <class U>
static void EncodeLE(U v, uint8_t* out) {
    for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class U>
static U DecodeLE(const uint8_t* in) {
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    return v;
}

CArchive& CArchive::operator<<(BYTE v) {
    Put(&v, 1);
    return *this;
}
CArchive& CArchive::operator<<(WORD v) {
    uint8_t b[2];
    EncodeLE<uint16_t>(v, b);
    Put(b, 2);
    return *this;
}
CArchive& CArchive::operator<<(DWORD v) {
    uint8_t b[4];
    EncodeLE<uint32_t>(v, b);
    Put(b, 4);
    return *this;
}
// A LONG is stored as its two's-complement bits in a DWORD and cast back when read.
CArchive& CArchive::operator<<(LONG v) { return *this << static_cast<DWORD>(v); }
CArchive& CArchive::operator<<(double v) {
    uint8_t b[8];
    // The double is stored as its 64 IEEE bits, copied with bit_cast, so it reads back exactly.
    EncodeLE<uint64_t>(std::bit_cast<uint64_t>(v), b);
    Put(b, 8);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v) {
    ReadExact(&v, 1);
    return *this;
}
CArchive& CArchive::operator>>(WORD& v) {
    uint8_t b[2];
    ReadExact(b, 2);
    v = DecodeLE<uint16_t>(b);
    return *this;
}
CArchive& CArchive::operator>>(DWORD& v) {
    uint8_t b[4];
    ReadExact(b, 4);
    v = DecodeLE<uint32_t>(b);
    return *this;
}
CArchive& CArchive::operator>>(LONG& v) {
    DWORD d;
    *this >> d;
    v = static_cast<LONG>(d);
    return *this;
}
CArchive& CArchive::operator>>(double& v) {
    uint8_t b[8];
    ReadExact(b, 8);
    v = std::bit_cast<double>(DecodeLE<uint64_t>(b));
    return *this;
}

CArchive& CArchive::operator<<(const CPoint& p) { return *this << LONG{p.x} << LONG{p.y}; }
CArchive& CArchive::operator<<(const CRect& r) {
    return *this << LONG{r.left} << LONG{r.top} << LONG{r.right} << LONG{r.bottom};
}
CArchive& CArchive::operator>>(CPoint& p) {
    LONG x, y;
    *this >> x >> y;
    p = {x, y};
    return *this;
}
CArchive& CArchive::operator>>(CRect& r) {
    LONG l, t, rr, b;
    *this >> l >> t >> rr >> b;
    r = {l, t, rr, b};
    return *this;
}

// The word is unsigned, so the result lies in 0..65535 with no sign extension.
int CArchive::ReadWordInt() {
    WORD w;
    *this >> w;
    return static_cast<int>(w);
}

CPoint CArchive::ReadWordPoint() {
    const int x = ReadWordInt();
    const int y = ReadWordInt();
    return {x, y};
}

// Lengths below 255 take one byte. Lengths up to 65533 take 0xFF and a word: 300 becomes FF 2C 01.
// Longer lengths take FF FF FF and a DWORD. 0xFFFE is never written as a word, because the reader
// would take it for the wide marker. Only narrow text is ever written.
CArchive& CArchive::operator<<(const std::string& s) {
    const uint64_t n = s.size();
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << BYTE{0xFF} << static_cast<WORD>(n);
    } else {
        *this << BYTE{0xFF} << WORD{0xFFFF} << static_cast<DWORD>(n);
    }
    Put(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    return *this;
}

// The wide marker is accepted only once: the recursive call passes false, so after the marker a
// second 0xFFFE is read as a length.
uint32_t CArchive::ReadStringLength(bool allowWideMarker, bool& wide) {
    BYTE b;
    *this >> b;
    if (b < 0xFF) return b;
    WORD w;
    *this >> w;
    if (w == kWideMarker && allowWideMarker) {
        wide = true;
        return ReadStringLength(false, wide);
    }
    if (w != 0xFFFF) return w;  // inside the second prefix 0xFFFE is a plain length
    DWORD d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator>>(std::string& s) {
    bool wide = false;
    const uint32_t n = ReadStringLength(true, wide);
    // For wide text, n counts 16-bit units, so twice that many bytes must remain in the source.
    const uint64_t bytes = wide ? uint64_t{n} * 2 : uint64_t{n};
    CheckRemaining(bytes);  // before anything is allocated
    if (!wide) {
        std::string text(n, '\0');
        ReadExact(text.data(), n);
        s = std::move(text);
        return *this;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(bytes));
    ReadExact(raw.data(), raw.size());
    // Each unit is built from two little-endian bytes, and the whole text is then converted to
    // code page 1252.
    std::u16string units(n, u'\0');
    for (uint32_t i = 0; i < n; ++i)
        units[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    s = Utf16ToCp1252(units);
    return *this;
}

// Counts below 0xFFFF take one word; anything larger takes 0xFFFF and a DWORD, so 70000 becomes FF
// FF and then the DWORD 70000.
void CArchive::WriteCount(uint32_t n) {
    if (n < 0xFFFF) {
        *this << static_cast<WORD>(n);
    } else {
        *this << WORD{0xFFFF} << static_cast<DWORD>(n);
    }
}

uint32_t CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD d;
    *this >> d;
    return d;
}

// Classes and objects draw from this single counter. Passing m_maxIndexCount fails with badIndex.
uint32_t CArchive::NextIndex() {
    if (m_nextIndex >= m_maxIndexCount) Fail(CArchiveException::badIndex);
    return m_nextIndex++;
}

// Writes a null tag, a back-reference to an object already written, or a class tag followed by the
// object's own data. The object is entered in m_storeMap before Serialize runs, so a reference
// back to it from its own data is written as an index.
void CArchive::WriteObject(const CObject* obj) {
    if (!m_sink) Fail(CArchiveException::generic);
    if (!obj) {
        PutWord(kNullTag);
        return;
    }
    if (auto it = m_storeMap.find(obj); it != m_storeMap.end()) {
        const uint32_t i = it->second;
        // An index below 0x7FFF fits in the word itself. Larger ones, for example 40000, are
        // written as 0x7FFF followed by the DWORD.
        if (i < kLongTag) {
            PutWord(static_cast<WORD>(i));
        } else {
            PutWord(kLongTag);
            *this << static_cast<DWORD>(i);
        }
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (auto it = m_storeMap.find(cls); it != m_storeMap.end()) {
        const uint32_t c = it->second;
        if (c < kLongTag) {
            // A known class is tagged with 0x8000 | its index, so class 5 becomes 0x8005. Larger
            // indexes use the long form with bit 31 set.
            PutWord(static_cast<WORD>(kClassTag | c));
        } else {
            PutWord(kLongTag);
            *this << static_cast<DWORD>(kBigClassTag | c);
        }
    } else {
        const size_t len = std::strlen(cls->m_lpszClassName);
        PutWord(kNewClassTag);
        PutWord(cls->m_wSchema);
        // The name's length is written as a word, and the reader refuses names of 64 bytes or
        // more.
        PutWord(static_cast<WORD>(len));
        Put(reinterpret_cast<const uint8_t*>(cls->m_lpszClassName), len);
        m_storeMap.emplace(cls, NextIndex());
    }
    m_storeMap.emplace(obj, NextIndex());
    const_cast<CObject*>(obj)->Serialize(*this);
}

// Reads a tag. Gives the class of a new object that follows (its index already given out), or
// null with objectIndex set for a reference to an object read earlier (0 = null).
const CRuntimeClass* CArchive::ReadClassAndTag(uint32_t& objectIndex) {
    if (!m_source) Fail(CArchiveException::generic);
    WORD t;
    *this >> t;
    DWORD tag;
    if (t == kLongTag) {
        *this >> tag;
    } else {
        // Moves bit 15 of a word tag to bit 31 and keeps the low 15 bits, so 0x8005 becomes
        // 0x80000005, the same shape as a long tag.
        tag = (static_cast<DWORD>(t & 0x8000) << 16) | (t & 0x7FFF);
    }
    const uint32_t highest = static_cast<uint32_t>(m_loadTable.size()) - 1;
    if (!(tag & kBigClassTag)) {
        if (tag > highest) Fail(CArchiveException::badIndex);
        // An object reference that points at a class entry is refused.
        if (tag != 0 && m_loadTable[tag].cls) Fail(CArchiveException::badIndex);  // a class
        objectIndex = tag;
        return nullptr;
    }
    if (t == kNewClassTag) {
        WORD schema, len;
        *this >> schema >> len;
        // The length check keeps the name inside the 64-byte stack buffer.
        if (len >= kMaxClassNameLength) Fail(CArchiveException::badClass);
        char name[kMaxClassNameLength];
        if (Read(name, len) != len) Fail(CArchiveException::badClass);
        const CRuntimeClass* cls = CRuntimeClass::FromName(std::string_view(name, len));
        if (!cls) Fail(CArchiveException::badClass);
        if (cls->m_wSchema != schema) Fail(CArchiveException::badSchema);
        // The class uses up an index here as it did in WriteObject, so reader and writer keep
        // numbering in step.
        NextIndex();
        m_loadTable.push_back({nullptr, cls});
        return cls;
    }
    const uint32_t c = tag & ~kBigClassTag;
    // A class reference must name an entry that holds a class. Zero, an index beyond the table,
    // and an object entry all fail.
    if (c == 0 || c > highest || !m_loadTable[c].cls) Fail(CArchiveException::badIndex);
    return m_loadTable[c].cls;
}

// Returns null, the object behind an earlier reference, or a new object that passes to the caller.
// When a class is requested, each path checks it against that class.
CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
    uint32_t index = 0;
    const CRuntimeClass* cls = ReadClassAndTag(index);
    if (!cls) {
        if (index == 0) return nullptr;
        const CObject* obj = m_loadTable[index].object;
        if (requested && !obj->IsKindOf(requested)) Fail(CArchiveException::badClass);
        return const_cast<CObject*>(obj);
    }
    if (requested && !cls->IsDerivedFrom(requested)) Fail(CArchiveException::badClass);
    return ReadNewObject(cls).release();
}

// The index is taken and the table entry added before Serialize runs, so references to this object
// inside its own data resolve to it.
std::unique_ptr<CObject> CArchive::ReadNewObject(const CRuntimeClass* cls) {
    NextIndex();
    std::unique_ptr<CObject> obj(cls->CreateObject());
    if (!obj) Fail(CArchiveException::badClass);
    m_loadTable.push_back({obj.get(), nullptr});
    obj->Serialize(*this);  // a failure deletes the object and what its record made
    return obj;
}

// Accepts only a new object whose class is exactly one of those listed; a derived class is
// refused. A null or a back-reference would give an object a second owner, so both fail.
std::unique_ptr<CObject> CArchive::ReadOwnedObject(
    std::initializer_list<const CRuntimeClass*> accepted) {
    uint32_t index = 0;
    const CRuntimeClass* cls = ReadClassAndTag(index);
    if (!cls) Fail(CArchiveException::badIndex);  // null or a second owner
    bool ok = false;
    for (const CRuntimeClass* a : accepted) ok = ok || a == cls;
    if (!ok) Fail(CArchiveException::badClass);
    return ReadNewObject(cls);
}

}  // namespace ko
