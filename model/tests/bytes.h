// A small little-endian byte builder for expected show-file bytes in tests, written from the
// stream's tables and kept apart from the archive code it checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ko::test {

struct Bytes {
    std::vector<uint8_t> v;

    Bytes& b(uint8_t x) {
        v.push_back(x);
        return *this;
    }
    Bytes& w(uint32_t x) {  // low 16 bits
        return b(x & 0xFF).b((x >> 8) & 0xFF);
    }
    Bytes& dw(uint32_t x) { return w(x & 0xFFFF).w(x >> 16); }
    Bytes& l(int32_t x) { return dw(static_cast<uint32_t>(x)); }
    Bytes& d(double x) {
        uint64_t u;
        std::memcpy(&u, &x, 8);
        return dw(static_cast<uint32_t>(u)).dw(static_cast<uint32_t>(u >> 32));
    }
    Bytes& raw(const std::string& s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    // A string as the stream stores it: 1-, 3- or 7-byte prefix, then the bytes.
    Bytes& str(const std::string& s) {
        if (s.size() < 255) {
            b(static_cast<uint8_t>(s.size()));
        } else if (s.size() < 65534) {
            b(0xFF).w(static_cast<uint32_t>(s.size()));
        } else {
            b(0xFF).w(0xFFFF).dw(static_cast<uint32_t>(s.size()));
        }
        return raw(s);
    }
    // A new class: tag 0xFFFF, schema 0, name length, name.
    Bytes& newClass(const std::string& name) { return w(0xFFFF).w(0).w(name.size()).raw(name); }
    Bytes& append(const Bytes& o) {
        v.insert(v.end(), o.v.begin(), o.v.end());
        return *this;
    }
};

}  // namespace ko::test
