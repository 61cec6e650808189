// The decimal big number in which diamond amounts are held and shown: fourteen groups of three
// digits (group i holds the digits of 1000^i), printed plain ("1234567"), with separators
// ("1,234,567") or short with a unit letter ("1.5k"). Nothing negative is represented: a
// subtraction below zero wraps, so callers compare first.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class LargeNum {
public:
    static constexpr int UNIT_COUNT = 14;
    // Unit suffix of each group, index = power of one thousand.
    static constexpr std::array<std::string_view, UNIT_COUNT> units{"",   "k",  "m",  "b",  "t",  "aa", "ab",
                                                                    "ac", "ba", "bb", "bc", "ca", "cb", "cc"};

    // nums[i] holds the digits of 1000^i and stays in 0..999 after every operation.
    std::array<int32_t, UNIT_COUNT> nums{};

    LargeNum() = default;
    explicit LargeNum(std::string_view text);
    explicit LargeNum(uint64_t value);
    LargeNum(const LargeNum&) = default;
    LargeNum& operator=(const LargeNum&) = default;

    void Clear();

    // Each replaces the value and returns this object. A text that does not parse gives 0.
    LargeNum& Set(std::string_view text);
    LargeNum& Set(uint64_t value);
    LargeNum& Set(const LargeNum& value);

    // In-place addition; a carry out of the top group is lost.
    LargeNum& Add(std::string_view text);
    LargeNum& Add(uint64_t value);
    LargeNum& Add(const LargeNum& value);

    // In-place subtraction with borrows; there is no floor at zero (callers compare first).
    LargeNum& Decrease(std::string_view text);
    LargeNum& Decrease(uint64_t value);
    LargeNum& Decrease(const LargeNum& value);

    // In-place multiplication. A negative double factor changes nothing; a zero factor gives 0.
    LargeNum& Multiply(double factor);
    LargeNum& Multiply(uint64_t factor);
    // Any other integer type takes the integer rule, so Multiply(3) is not ambiguous between
    // the two above; a negative factor changes nothing, as for a double.
    template <std::integral T>
    LargeNum& Multiply(T factor) {
        if constexpr (std::is_signed_v<T>) {
            if (factor < 0)
                return *this;
        }
        return Multiply(static_cast<uint64_t>(factor));
    }

    [[nodiscard]] bool isZero() const;

    [[nodiscard]] std::string ToString() const;      // "1234567"
    [[nodiscard]] std::string ToStringN() const;     // "1,234,567"
    [[nodiscard]] std::string ToShortString() const; // "1.5k"

    [[nodiscard]] bool Equals(const LargeNum& other) const;
    [[nodiscard]] bool Equals(uint64_t other) const;
    [[nodiscard]] bool LargerThan(const LargeNum& other) const;
    [[nodiscard]] bool LargerThan(uint64_t other) const;
    [[nodiscard]] bool LitterThan(const LargeNum& other) const;
    [[nodiscard]] bool LitterThan(uint64_t other) const;

    [[nodiscard]] bool operator==(const LargeNum& other) const { return Equals(other); }

    // A copy of n with every element of ns added (subtracted) in order.
    [[nodiscard]] static LargeNum Add(const LargeNum& n, const std::vector<LargeNum>& ns);
    [[nodiscard]] static LargeNum Decrease(const LargeNum& n, const std::vector<LargeNum>& ns);

    [[nodiscard]] static std::string ToString(const LargeNum& value);
    [[nodiscard]] static std::string ToString(uint64_t value);
    [[nodiscard]] static std::string ToShortString(const LargeNum& value);
    [[nodiscard]] static std::string ToShortString(uint64_t value);

    // Parsing steps of Set(text): the digit groups of a text, most significant first.
    [[nodiscard]] static std::vector<std::string> splitString(std::string_view str);
    // Rewrites a text with a unit suffix ("1.5k"), an exponent ("1.5E+3") or a fraction ("12.7")
    // as plain digits ("1500", "1500", "12"); an unreadable exponent form becomes "".
    static void unitTo000(std::string& str);

private:
    // Index of the highest non-zero group, 0 for zero.
    [[nodiscard]] int topGroup() const;
    // -1, 0, 1 as this is smaller, equal, larger.
    [[nodiscard]] int compare(const LargeNum& other) const;
};
