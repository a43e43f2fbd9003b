// Pseudo-random numbers for the rules that shuffle: a seedable 15-bit generator behind a port, so
// tests can script the numbers drawn.
#pragma once

#include <cstdint>

namespace ko {

// The largest number a generator returns.
constexpr int kRandomMax = 32767;

class IRandomPort {
public:
    virtual ~IRandomPort() = default;
    virtual void Seed(uint32_t seed) = 0;
    // The next number, 0 .. kRandomMax.
    virtual int Next() = 0;
};

// The classic C run-time generator: state = state * 214013 + 2531011 (32 bits), each number the
// state's bits 16..30. Seeded with 1 until told otherwise.
class ClassicRandom : public IRandomPort {
public:
    void Seed(uint32_t seed) override { m_state = seed; }
    int Next() override {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    uint32_t m_state = 1;
};

// The program-wide generator: a ClassicRandom until another port is installed.
IRandomPort& Random();
void SetRandomPort(IRandomPort* port);  // nullptr restores the default

}  // namespace ko
