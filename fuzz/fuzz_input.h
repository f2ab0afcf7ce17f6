#pragma once
// The fuzzer's bytes, read as the values the actions want; past the end every
// read gives zero, so an action never runs out of input halfway.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzzing {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_pos < m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int16_t i16() { return std::int16_t(byte() | (byte() << 8)); }
    std::int32_t i32() { return std::int32_t(std::uint32_t(i16() & 0xFFFF) | (std::uint32_t(i16()) << 16)); }
    float real() {
        std::uint32_t bits = std::uint32_t(i32());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Up to `max` bytes as they come, whatever they encode.
    std::string bytes(std::size_t max) {
        const std::size_t n = std::min<std::size_t>(byte() % (max + 1), m_size - m_pos);
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace fuzzing
