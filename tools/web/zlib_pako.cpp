// zlib's compress2, compressBound and crc32 for the web replay tool under node. The
// deflate stream comes from pako (from npm, installed beside the web build), which
// produces the same bytes as zlib for the same level, so the web tool's PNG files are
// identical to the native tool's.
#include <emscripten.h>

#include "zlib.h"

EM_JS(int, pako_deflate, (const unsigned char* source, int length, unsigned char* dest, int capacity, int level), {
    var out;
    try {
        out = require("pako").deflate(HEAPU8.subarray(source, source + length), {level: level});
    } catch (e) {
        console.error("tavrelo-replay: no deflate: " + e);
        return -1;
    }
    if (out.length > capacity) return -2;
    HEAPU8.set(out, dest);
    return out.length;
});

uLong compressBound(uLong n) { return n + (n >> 12) + (n >> 14) + (n >> 25) + 13; }

int compress2(Bytef* dest, uLongf* dest_length, const Bytef* source, uLong source_length, int level) {
    int n = pako_deflate(source, (int)source_length, dest, (int)*dest_length, level);
    if (n == -1) return Z_MEM_ERROR;
    if (n < 0) return Z_BUF_ERROR;
    *dest_length = (uLongf)n;
    return Z_OK;
}

uLong crc32(uLong crc, const Bytef* buf, uInt length) {
    static uLong table[256];
    if (!table[1]) {
        for (uLong n = 0; n < 256; n++) {
            uLong c = n;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    crc = ~crc & 0xFFFFFFFFUL;
    for (uInt i = 0; i < length; i++) crc = table[(crc ^ buf[i]) & 0xFF] ^ (crc >> 8);
    return ~crc & 0xFFFFFFFFUL;
}
