// The three zlib calls the replay tool's PNG writer makes, for its web build, where no
// zlib library exists: crc32 here, compression through pako under node (see
// zlib_pako.cpp), whose deflate gives byte for byte the stream of the native zlib.
#pragma once

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef uLong uLongf;

enum { Z_OK = 0, Z_MEM_ERROR = -4, Z_BUF_ERROR = -5 };

extern "C" {
uLong compressBound(uLong source_length);
int compress2(Bytef* dest, uLongf* dest_length, const Bytef* source, uLong source_length, int level);
uLong crc32(uLong crc, const Bytef* buf, uInt length);
}
