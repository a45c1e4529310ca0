// Fuzzes the scanner's matcher and word functions: the input up to the first newline is
// the pattern, the rest the line.
#include <string>

#include "models/models.h"

static LineScanner scanner;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::string all((const char*)data, size);
    size_t cut = all.find('\n');
    std::string pattern = cut == std::string::npos ? all : all.substr(0, cut);
    std::string line = cut == std::string::npos ? std::string() : all.substr(cut + 1);
    // The loaders only ever hand over NUL-terminated text; keep the NULs the fuzzer makes.
    pattern = pattern.c_str();
    line = line.c_str();

    if (Scanner_Match(&scanner, line.c_str(), pattern.c_str())) {
        if (scanner.num_words < 0 || scanner.num_words > SCAN_MAX_CAPTURES) abort();
        if (scanner.num_reals < 0 || scanner.num_reals > SCAN_MAX_CAPTURES) abort();
        if (scanner.num_ints < 0 || scanner.num_ints > SCAN_MAX_CAPTURES) abort();
    }
    Parse_Int_Word(line.c_str());
    Parse_Real_Word(line.c_str());
    Parse_Int_Word(pattern.c_str());
    Parse_Real_Word(pattern.c_str());

    std::string out(line.size() + 1, '\0');
    int n = Replace_Chars(line.c_str(), &out[0], pattern.c_str(), ' ', (int)(size & 1));
    if (n < 0 || (size_t)n > line.size()) abort();
    std::string same = line;
    Replace_Chars(same.c_str(), &same[0], ",<>", ' ', 1);
    std::string trim = line;
    Trim_Left(&trim[0]);
    Trim_Right(&trim[0]);
    return 0;
}
