// zlib's CRC-32 and a zlib stream of stored deflate blocks (RFC 1950 and 1951): a two-byte
// header, blocks of at most 65535 bytes each behind its length and the length's
// complement, and the Adler-32 of the data.
#include "zlib.h"

#include <string.h>

namespace {

const uLong STORED_BLOCK_MAX = 65535;

uLong Stored_Blocks(uLong n) { return n == 0 ? 1 : (n + STORED_BLOCK_MAX - 1) / STORED_BLOCK_MAX; }

}  // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    static uLong table[256];
    if (table[1] == 0) {
        for (uLong n = 0; n < 256; n++) {
            uLong c = n;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    if (!buf) return 0;
    uLong c = (crc & 0xFFFFFFFFUL) ^ 0xFFFFFFFFUL;
    for (uInt i = 0; i < len; i++) c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFUL;
}

uLong compressBound(uLong source_len) { return 2 + 5 * Stored_Blocks(source_len) + source_len + 4; }

int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int) {
    if (*dest_len < compressBound(source_len)) return Z_BUF_ERROR;
    Bytef* out = dest;
    *out++ = 0x78;   // deflate with a 32 KiB window
    *out++ = 0x01;   // no dictionary; the header is a multiple of 31
    uLong a = 1, b = 0;
    uLong left = source_len;
    for (uLong block = Stored_Blocks(source_len); block > 0; block--) {
        uLong n = left < STORED_BLOCK_MAX ? left : STORED_BLOCK_MAX;
        *out++ = block == 1 ? 1 : 0;   // the last block's flag; type 0, stored
        *out++ = (Bytef)(n & 0xFF);
        *out++ = (Bytef)(n >> 8);
        *out++ = (Bytef)(~n & 0xFF);
        *out++ = (Bytef)((~n >> 8) & 0xFF);
        memcpy(out, source, n);
        for (uLong i = 0; i < n; i++) {
            a = (a + source[i]) % 65521;
            b = (b + a) % 65521;
        }
        out += n;
        source += n;
        left -= n;
    }
    uLong adler = (b << 16) | a;
    *out++ = (Bytef)(adler >> 24);
    *out++ = (Bytef)(adler >> 16);
    *out++ = (Bytef)(adler >> 8);
    *out++ = (Bytef)adler;
    *dest_len = (uLongf)(out - dest);
    return Z_OK;
}
