// Runs a fuzz target over files: every crash a fuzzer ever found is kept under regressions/ and
// replayed on every build, with the seed corpora, as an ordinary test.
//
//   fuzz_<target>_inputs PATH...   (files, or folders searched recursively)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static void runFile(const fs::path& path, int& count) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++count;
}

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path p = argv[i];
        if (!fs::is_directory(p)) {
            runFile(p, count);
            continue;
        }
        for (const auto& e : fs::recursive_directory_iterator(p))
            if (e.is_regular_file()) runFile(e.path(), count);
    }
    std::printf("%d inputs ran\n", count);
    return count > 0 ? 0 : 1;
}
