// Opening input files without blocking, regular files only.
#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// The result starts as cannot-open, so a failed open, fstat or fdopen all report it. The caller
// owns the returned stream, and its fclose also closes the descriptor.
FILE* Platform_File_Open(const char* path, int* why) {
    int result = PLATFORM_FILE_CANNOT_OPEN;
    FILE* stream = nullptr;
    // O_NONBLOCK makes the open of a pipe without a writer return at once; for a
    // regular file it means nothing, and it is cleared before reading anyway.
    int fd = path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1;
    if (fd >= 0) {
        struct stat st;
        // Looks at the open descriptor, not the path, so the file checked is the file read even if
        // the name changes meanwhile.
        if (fstat(fd, &st) != 0) {
            close(fd);
        } else if (!S_ISREG(st.st_mode)) {
            close(fd);
            result = PLATFORM_FILE_NOT_REGULAR;
        } else {
            int flags = fcntl(fd, F_GETFL);
            if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            stream = fdopen(fd, "r");
            if (stream) {
                result = PLATFORM_FILE_OPENED;
            } else {
                // close may overwrite errno, which should still tell why fdopen failed.
                int saved = errno;
                close(fd);
                errno = saved;
            }
        }
    }
    if (why) *why = result;
    return stream;
}

void Platform_Absolute_Path(const char* path, char* out, int size) {
    if (size <= 0) return;
    out[0] = 0;
    if (!path) return;
    char cwd[PATH_MAX];
    if (path[0] == '/' || !getcwd(cwd, sizeof cwd)) {
        snprintf(out, (size_t)size, "%s", path);
    } else {
        snprintf(out, (size_t)size, "%s/%s", cwd, path);
    }
}

int Platform_Make_Folders(const char* dir, int mode) {
    char path[PATH_MAX];
    int n = snprintf(path, sizeof path, "%s", dir ? dir : "");
    // snprintf returns the untruncated length, so a path that was cut is refused instead of making
    // a wrongly named folder.
    if (n <= 0 || n >= (int)sizeof path) {
        errno = n <= 0 ? ENOENT : ENAMETOOLONG;
        return 0;
    }
    // Skips the first character so a leading slash never leaves an empty path: "/a/b" makes "/a",
    // then "/a/b".
    for (char* p = path + 1;; p++) {
        if (*p == '/' || *p == 0) {
            char c = *p;
            *p = 0;
            if (mkdir(path, (mode_t)mode) != 0 && errno != EEXIST) return 0;
            if (c == 0) break;
            *p = c;
        }
    }
    struct stat st;
    // EEXIST also arises for a plain file, so the end result is checked here.
    if (stat(path, &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return 0;
    }
    return 1;
}
