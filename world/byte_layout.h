// Tools for records that are written to and read from files byte for byte.
//
// Every such record is made of fixed-width integers and fixed char arrays,
// little-endian, with its size and the offsets of its fields checked at
// compile time:
//
//     KELMOR_RECORD_SIZE(map_position, 52);
//     KELMOR_FIELD_AT(map_position, layer, 16);
//
// Strings read from a file are forced to end inside their field, and text
// built into a fixed buffer is always cut to fit.
#pragma once

#include <bit>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

static_assert(sizeof(void*) == 8, "the game is built for 64-bit machines");
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

#define KELMOR_RECORD_SIZE(T, n)                                                  \
    static_assert(std::is_standard_layout_v<T>, #T " must be standard layout");   \
    static_assert(sizeof(T) == (n), #T " must be " #n " bytes")

#define KELMOR_FIELD_AT(T, field, off) \
    static_assert(offsetof(T, field) == (off), #T "::" #field " must be at offset " #off)

namespace kelmor {

// Forces a NUL inside a char field read from a file: the last byte of the
// field becomes 0 when no earlier byte is. Returns true when the field
// already ended inside its width.
template <std::size_t N>
inline bool force_nul(char (&field)[N])
{
    static_assert(N > 0);
    if (std::memchr(field, 0, N) != nullptr)
        return true;
    field[N - 1] = 0;
    return false;
}

inline bool force_nul(char* field, std::size_t n)
{
    if (n == 0)
        return false;
    if (std::memchr(field, 0, n) != nullptr)
        return true;
    field[n - 1] = 0;
    return false;
}

// True when a char field holds a NUL inside its width (checked before a load
// trusts it).
template <std::size_t N>
inline bool has_nul(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// Copies text into a fixed field, cut to fit (at most N - 1 characters kept)
// and NUL-padded to the end of the field so saved bytes are stable.
template <std::size_t N>
inline void copy_string(char (&field)[N], std::string_view text)
{
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

// Copies at most `keep` characters of text into the field (keep is cut to
// N - 1), NUL-padded.
template <std::size_t N>
inline void copy_string_kept(char (&field)[N], std::string_view text, std::size_t keep)
{
    if (keep > N - 1)
        keep = N - 1;
    copy_string(field, text.substr(0, text.size() < keep ? text.size() : keep));
}

// A fixed char field as a NUL-ended text for printing: the whole field when
// it holds no NUL (a name filling all its bytes), never the bytes after it.
// The copy lives until the end of the full expression that made it.
template <std::size_t N>
struct field_text {
    char text[N + 1];
    const char* c_str() const { return text; }
};

template <std::size_t N>
inline field_text<N> text_of(const char (&field)[N])
{
    field_text<N> t;
    std::memcpy(t.text, field, N);
    t.text[N] = 0;
    return t;
}

// Bounded formatting into a fixed buffer: always NUL-terminated, cut to fit.
// Returns the number of characters written.
__attribute__((format(printf, 3, 4))) inline int format_into(char* buf, std::size_t n, const char* fmt, ...)
{
    if (n == 0)
        return 0;
    va_list args;
    va_start(args, fmt);
    int r = std::vsnprintf(buf, n, fmt, args);
    va_end(args);
    if (r < 0) {
        buf[0] = 0;
        return 0;
    }
    return static_cast<std::size_t>(r) >= n ? static_cast<int>(n - 1) : r;
}

#define KELMOR_FORMAT(buf, ...) ::kelmor::format_into((buf), sizeof(buf), __VA_ARGS__)

// Little-endian byte writer for records written field by field.
class byte_writer {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) { put(v, 2); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v), 2); }
    void u32(uint32_t v) { put(v, 4); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void raw(const void* p, std::size_t n)
    {
        auto b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    template <std::size_t N>
    void chars(const char (&field)[N]) { raw(field, N); }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    void put(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

// Little-endian byte reader over a buffer. Reading past the end sets the
// failed flag and yields zeros; callers check ok() once at the end.
class byte_reader {
public:
    explicit byte_reader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t u8() { return static_cast<uint8_t>(get(1)); }
    uint16_t u16() { return static_cast<uint16_t>(get(2)); }
    int16_t i16() { return static_cast<int16_t>(get(2)); }
    uint32_t u32() { return get(4); }
    int32_t i32() { return static_cast<int32_t>(get(4)); }
    void skip(std::size_t n)
    {
        if (!need(n))
            return;
        pos_ += n;
    }
    void raw(void* p, std::size_t n)
    {
        if (!need(n)) {
            std::memset(p, 0, n);
            return;
        }
        std::memcpy(p, data_.data() + pos_, n);
        pos_ += n;
    }
    // Reads a char field; returns false (and forces the NUL) when the field
    // did not end inside its width.
    template <std::size_t N>
    bool chars(char (&field)[N])
    {
        raw(field, N);
        return force_nul(field);
    }

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool ok() const { return !failed_; }

private:
    bool need(std::size_t n)
    {
        if (failed_ || data_.size() - pos_ < n) {
            failed_ = true;
            return false;
        }
        return true;
    }
    uint32_t get(int n)
    {
        if (!need(static_cast<std::size_t>(n)))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(n);
        return v;
    }

    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Range check used for every index that comes from data, scripts, saves or
// the player: true when lo <= i <= hi.
template <typename T, typename U, typename V>
constexpr bool in_range(T i, U lo, V hi)
{
    return static_cast<long long>(i) >= static_cast<long long>(lo) &&
           static_cast<long long>(i) <= static_cast<long long>(hi);
}

} // namespace kelmor
