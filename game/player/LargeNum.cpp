#include "game/player/LargeNum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace {

constexpr int N = LargeNum::UNIT_COUNT;
// A text with more digits than this has more than fourteen groups: its value is 0.
constexpr size_t MAX_DIGITS = 3 * N;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A 32-bit integer written as digits with an optional sign and surrounding white space.
bool parseInt32(std::string_view text, int32_t& out) {
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-')
            return false; // "+-5"
    }
    if (s.empty() || s.front() == '+')
        return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A decimal floating-point number with an optional sign, point and exponent.
bool isNumber(std::string_view text) {
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-')
            return false;
    }
    if (s.empty() || s.front() == '+')
        return false;
    // Only plain decimal forms: from_chars would also take "inf" and "nan".
    for (char c : s) {
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!ok)
            return false;
    }
    double value = 0.0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Position of "E+" in any letter case, or npos.
size_t findExponent(std::string_view s) {
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if ((s[i] == 'E' || s[i] == 'e') && s[i + 1] == '+')
            return i;
    }
    return std::string_view::npos;
}

// The custom format "#.##" applied to a single-precision float: the float is first rounded to
// its 7 significant digits, that decimal is rounded half away from zero to two decimals,
// trailing zeros of the fraction are dropped, and a zero integer part prints nothing. Only
// non-negative values below 10^12 occur here.
std::string formatHashTwoDecimals(float value) {
    // "d.dddddde±x": the float rounded to seven significant digits.
    std::string sci = fmt::format("{:.6e}", value);
    uint64_t mantissa = 0;
    for (char c : sci.substr(0, sci.find('e'))) {
        if (c >= '0' && c <= '9')
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    }
    int exponent = std::stoi(sci.substr(sci.find('e') + 1));
    // value ~ mantissa * 10^(exponent - 6); in hundredths: mantissa * 10^(exponent - 4).
    int shift = exponent - 4;
    uint64_t hundredths = mantissa;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            hundredths *= 10;
    } else {
        uint64_t div = 1;
        for (int i = 0; i < -shift && div <= mantissa; ++i)
            div *= 10;
        hundredths = mantissa / div;
        if ((mantissa % div) * 2 >= div)
            ++hundredths;
    }
    uint64_t whole = hundredths / 100;
    uint64_t frac = hundredths % 100;
    std::string text = whole == 0 ? std::string() : std::to_string(whole);
    if (frac != 0) {
        text += '.';
        text += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0)
            text += static_cast<char>('0' + frac % 10);
    }
    return text;
}

} // namespace

LargeNum::LargeNum(std::string_view text) {
    Set(text);
}

LargeNum::LargeNum(uint64_t value) {
    Set(value);
}

void LargeNum::Clear() {
    nums.fill(0);
}

LargeNum& LargeNum::Set(std::string_view text) {
    Clear();
    std::vector<std::string> groups = splitString(text);
    if (groups.size() > static_cast<size_t>(N))
        return *this;
    for (size_t k = 0; k < groups.size(); ++k) {
        int32_t group = 0;
        // A group outside 0..999 ("-5", or "1234" between commas) would break the invariant
        // of the groups: it counts as a text that does not parse.
        if (!parseInt32(groups[groups.size() - 1 - k], group) || group < 0 || group > 999) {
            Clear();
            return *this;
        }
        nums[k] = group;
    }
    return *this;
}

LargeNum& LargeNum::Set(uint64_t value) {
    // The same groups as parsing the value written with a separator every three digits.
    Clear();
    for (int i = 0; i < N && value > 0; ++i) {
        nums[i] = static_cast<int32_t>(value % 1000);
        value /= 1000;
    }
    return *this;
}

LargeNum& LargeNum::Set(const LargeNum& value) {
    nums = value.nums;
    return *this;
}

LargeNum& LargeNum::Add(std::string_view text) {
    return Add(LargeNum(text));
}

LargeNum& LargeNum::Add(uint64_t value) {
    return Add(LargeNum(value));
}

LargeNum& LargeNum::Add(const LargeNum& value) {
    // Copy first: `value` may be this object.
    const std::array<int32_t, N> other = value.nums;
    for (int i = 0; i < N; ++i) {
        int32_t t = nums[i] + other[i];
        nums[i] = t % 1000;
        if (i + 1 < N)
            nums[i + 1] += t / 1000;
    }
    return *this;
}

LargeNum& LargeNum::Decrease(std::string_view text) {
    return Decrease(LargeNum(text));
}

LargeNum& LargeNum::Decrease(uint64_t value) {
    return Decrease(LargeNum(value));
}

LargeNum& LargeNum::Decrease(const LargeNum& value) {
    const std::array<int32_t, N> other = value.nums;
    for (int i = 0; i < N; ++i) {
        int32_t d = nums[i] - other[i];
        if (d >= 0) {
            nums[i] = d;
        } else {
            nums[i] = d + 1000;
            if (i + 1 < N)
                nums[i + 1] -= 1;
        }
    }
    return *this;
}

LargeNum& LargeNum::Multiply(uint64_t factor) {
    if (isZero())
        return *this;
    if (factor == 0) {
        Clear();
        return *this;
    }
    // 128-bit products: a group times any 64-bit factor cannot overflow.
    using u128 = unsigned __int128;
    for (int i = N - 1; i >= 0; --i) {
        u128 p = static_cast<u128>(nums[i]) * factor;
        nums[i] = static_cast<int32_t>(p % 1000);
        u128 carry = p / 1000;
        for (int j = i + 1; carry > 0 && j < N; ++j) {
            u128 t = static_cast<u128>(nums[j]) + carry;
            nums[j] = static_cast<int32_t>(t % 1000);
            carry = t / 1000;
        }
    }
    return *this;
}

LargeNum& LargeNum::Multiply(double factor) {
    // NaN and infinity change nothing, like a negative factor: they have no digits to give.
    if (factor < 0.0 || !std::isfinite(factor) || isZero())
        return *this;
    if (factor == 0.0) {
        Clear();
        return *this;
    }
    std::array<double, N> d{};
    for (int i = 0; i < N; ++i)
        d[i] = static_cast<double>(nums[i]) * factor;
    // Fractions move one group down; the fraction left in group 0 is dropped below.
    for (int i = N - 1; i >= 1; --i) {
        double whole = std::floor(d[i]);
        double frac = d[i] - whole;
        d[i] = whole;
        if (std::isfinite(frac))
            d[i - 1] += frac * 1000.0;
    }
    double carry = 0.0;
    for (int i = 0; i < N; ++i) {
        double t = std::trunc(d[i] + carry);
        if (!std::isfinite(t)) {
            // Beyond double range: the digits are lost like the top carry.
            nums[i] = 0;
            carry = 0.0;
            continue;
        }
        double low = std::fmod(t, 1000.0);
        nums[i] = std::clamp(static_cast<int32_t>(low), 0, 999);
        carry = (t - low) / 1000.0;
    }
    return *this;
}

bool LargeNum::isZero() const {
    return std::all_of(nums.begin(), nums.end(), [](int32_t g) { return g == 0; });
}

int LargeNum::topGroup() const {
    for (int i = N - 1; i > 0; --i) {
        if (nums[i] != 0)
            return i;
    }
    return 0;
}

std::string LargeNum::ToString() const {
    int top = topGroup();
    std::string text = fmt::format("{}", nums[top]);
    for (int i = top - 1; i >= 0; --i)
        text += fmt::format("{:03d}", nums[i]);
    return text;
}

std::string LargeNum::ToStringN() const {
    int top = topGroup();
    std::string text = fmt::format("{}", nums[top]);
    for (int i = top - 1; i >= 0; --i)
        text += fmt::format(",{:03d}", nums[i]);
    return text;
}

std::string LargeNum::ToShortString() const {
    int top = topGroup();
    if (top == 0)
        return fmt::format("{}{}", nums[0], units[0]);
    if (nums[top - 1] < 5)
        return fmt::format("{}{}", nums[top], units[top]);
    float value = static_cast<float>(nums[top]) + static_cast<float>(nums[top - 1]) / 1000.0f;
    return formatHashTwoDecimals(value) + std::string(units[top]);
}

int LargeNum::compare(const LargeNum& other) const {
    for (int i = N - 1; i >= 0; --i) {
        if (nums[i] != other.nums[i])
            return nums[i] > other.nums[i] ? 1 : -1;
    }
    return 0;
}

bool LargeNum::Equals(const LargeNum& other) const {
    return compare(other) == 0;
}
bool LargeNum::Equals(uint64_t other) const {
    return Equals(LargeNum(other));
}
bool LargeNum::LargerThan(const LargeNum& other) const {
    return compare(other) > 0;
}
bool LargeNum::LargerThan(uint64_t other) const {
    return LargerThan(LargeNum(other));
}
bool LargeNum::LitterThan(const LargeNum& other) const {
    return compare(other) < 0;
}
bool LargeNum::LitterThan(uint64_t other) const {
    return LitterThan(LargeNum(other));
}

LargeNum LargeNum::Add(const LargeNum& n, const std::vector<LargeNum>& ns) {
    LargeNum sum(n);
    for (const LargeNum& x : ns)
        sum.Add(x);
    return sum;
}

LargeNum LargeNum::Decrease(const LargeNum& n, const std::vector<LargeNum>& ns) {
    LargeNum rest(n);
    for (const LargeNum& x : ns)
        rest.Decrease(x);
    return rest;
}

std::string LargeNum::ToString(const LargeNum& value) {
    return value.ToString();
}
std::string LargeNum::ToString(uint64_t value) {
    return LargeNum(value).ToString();
}
std::string LargeNum::ToShortString(const LargeNum& value) {
    return value.ToShortString();
}
std::string LargeNum::ToShortString(uint64_t value) {
    return LargeNum(value).ToShortString();
}

std::vector<std::string> LargeNum::splitString(std::string_view str) {
    std::vector<std::string> groups;
    if (str.empty())
        return groups;
    if (str.find(',') != std::string_view::npos) {
        size_t start = 0;
        while (true) {
            size_t comma = str.find(',', start);
            groups.emplace_back(str.substr(start, comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        return groups;
    }
    std::string s(str);
    unitTo000(s);
    if (s.empty())
        return groups;
    size_t first = s.size() % 3 == 0 ? 3 : s.size() % 3;
    groups.push_back(s.substr(0, first));
    for (size_t pos = first; pos < s.size(); pos += 3)
        groups.push_back(s.substr(pos, 3));
    return groups;
}

void LargeNum::unitTo000(std::string& str) {
    for (int i = N - 1; i >= 1; --i) {
        if (!endsWith(str, units[i]))
            continue;
        std::string rest = str.substr(0, str.size() - units[i].size());
        size_t z = 3 * static_cast<size_t>(i);
        size_t point = rest.find('.');
        if (point == std::string::npos) {
            str = rest + std::string(z, '0');
        } else {
            std::string whole = rest.substr(0, point);
            std::string frac = rest.substr(point + 1);
            frac.resize(z, '0'); // cuts a longer fraction, pads a shorter one
            str = whole + frac;
        }
        return;
    }

    size_t e = findExponent(str);
    if (e != std::string::npos && e >= 1) {
        std::string mantissa = str.substr(0, e);
        int32_t x = 0;
        if (!isNumber(mantissa) || !parseInt32(std::string_view(str).substr(e + 2), x) || x < 0) {
            str.clear();
            return;
        }
        // More digits than fourteen groups hold give 0 anyway; do not build a text of up to
        // two thousand million zeros to find that out.
        if (static_cast<size_t>(x) > MAX_DIGITS) {
            str.clear();
            return;
        }
        size_t exp = static_cast<size_t>(x);
        size_t point = mantissa.find('.');
        if (point == std::string::npos) {
            str = mantissa + std::string(exp, '0');
        } else {
            std::string whole = mantissa.substr(0, point);
            std::string frac = mantissa.substr(point + 1);
            if (frac.size() < exp) {
                str = whole + frac + std::string(exp - frac.size(), '0');
            } else {
                str = whole + frac.substr(0, exp);
            }
        }
        return;
    }

    if (size_t point = str.find('.'); point != std::string::npos)
        str.erase(point);
}
