// Reading back what a test or the program under test wrote: a file's whole contents, or
// an empty string when it cannot be opened.
#pragma once
#include <stdio.h>

#include <string>

inline std::string Read_Whole_File(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return text;
    char chunk[8192];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    fclose(f);
    return text;
}
