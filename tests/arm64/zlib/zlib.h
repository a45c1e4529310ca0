// The part of zlib's interface that the replay tool's PNG writer uses, for the cross
// build, which has no zlib for ARM: CRC-32 and a zlib stream of stored (uncompressed)
// deflate blocks. The pictures are valid PNG files, only larger.
#pragma once

typedef unsigned long uLong;
typedef unsigned long uLongf;
typedef unsigned int uInt;
typedef unsigned char Bytef;

enum { Z_OK = 0, Z_BUF_ERROR = -5 };

// The CRC-32 of len bytes of buf continued from crc (0 to start).
uLong crc32(uLong crc, const Bytef* buf, uInt len);
// The largest stream compress2 writes for source_len bytes.
uLong compressBound(uLong source_len);
// Writes source as a zlib stream into dest, whose size *dest_len gives and then holds
// what was written. The level is not used: every block is stored.
int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int level);
