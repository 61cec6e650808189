// Arbitrary text into LargeNum::Set: no crash, every group stays in 0..999, and the plain and
// the separated text of the result both parse back to the same value.
#include "game/player/LargeNum.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok, const char* what, std::string_view input) {
    if (ok)
        return;
    std::fprintf(stderr, "LargeNum fuzz: %s for input \"%.*s\"\n", what, static_cast<int>(input.size()),
                 input.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LargeNum n;
    n.Set(text);
    for (int32_t group : n.nums)
        check(group >= 0 && group <= 999, "group outside 0..999", text);
    check(LargeNum(n.ToString()).Equals(n), "ToString does not parse back", text);
    check(LargeNum(n.ToStringN()).Equals(n), "ToStringN does not parse back", text);
    check(!n.ToShortString().empty(), "empty short text", text);

    // Arithmetic on parsed values keeps the groups in range too.
    LargeNum sum(n);
    sum.Add(n).Multiply(uint64_t{7}).Decrease(n);
    sum.Multiply(size % 2 == 0 ? 1.37 : 0.5);
    for (int32_t group : sum.nums)
        check(group >= 0 && group <= 999, "arithmetic group", text);
    return 0;
}
