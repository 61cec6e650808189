// Replay driver for fuzz targets when libFuzzer is not available (gcc builds).
// Feeds a seeded stream of inputs to LLVMFuzzerTestOneInput: random bytes, random text over an
// alphabet that the parsers care about, and mutations of inputs given as files on the command
// line. A crash or sanitizer report fails the test; a clean run prints how many inputs it fed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char kAlphabet[] = "0123456789,.eE+-kmbtacKMBT \t\n\"{}[]:#abcdefghijklmnopqrstuvwxyz";

std::vector<uint8_t> randomInput(std::mt19937_64& rng, const std::vector<std::vector<uint8_t>>& seeds) {
    std::uniform_int_distribution<int> kind(0, seeds.empty() ? 1 : 2);
    std::uniform_int_distribution<size_t> len(0, 96);
    std::vector<uint8_t> out;
    switch (kind(rng)) {
    case 0: { // raw bytes
        out.resize(len(rng));
        for (auto& b : out)
            b = static_cast<uint8_t>(rng());
        break;
    }
    case 1: { // text over the interesting alphabet
        out.resize(len(rng));
        std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
        for (auto& b : out)
            b = static_cast<uint8_t>(kAlphabet[pick(rng)]);
        break;
    }
    default: { // a mutated seed
        out = seeds[std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(rng)];
        int edits = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int i = 0; i < edits; ++i) {
            size_t at = out.empty() ? 0 : std::uniform_int_distribution<size_t>(0, out.size() - 1)(rng);
            switch (rng() % 3) {
            case 0:
                if (!out.empty())
                    out[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                out.insert(out.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                break;
            default:
                if (!out.empty())
                    out.erase(out.begin() + static_cast<long>(at));
                break;
            }
        }
    }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    unsigned long seed = 1;
    std::vector<std::vector<uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoul(argv[++i], nullptr, 10);
        } else {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "fuzz driver: cannot read %s\n", argv[i]);
                return 2;
            }
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (auto& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());
    std::mt19937_64 rng(seed);
    for (long i = 0; i < runs; ++i) {
        auto input = randomInput(rng, seeds);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz driver: %ld inputs, no crash\n", runs + static_cast<long>(seeds.size()));
    return 0;
}
