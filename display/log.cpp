// The diagnostic log: one process-wide text stream, every message flushed at once so
// the file is complete up to the last message even if the process dies.
#include "display/display.h"

#include <stdarg.h>
#include <sys/time.h>
#include <time.h>

FILE* log_stream = nullptr;

enum { LOG_MESSAGE_MAX = 1024 };   // one formatted message, terminator included

int Log_Write(const char* format, ...)
{
    if (format == nullptr || log_stream == nullptr) {
        return 0;
    }
    char buffer[LOG_MESSAGE_MAX];
    va_list args;
    va_start(args, format);
    // A longer message is cut at the buffer's end rather than overflowing it.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    fputs(buffer, log_stream);   // as formatted: never used as a format again
    fflush(log_stream);
    return 1;
}

int Log_Format_Stamp(char* out, int size, int64_t seconds, int millis)
{
    if (size <= 0) {
        return 0;
    }
    out[0] = '\0';
    time_t t = (time_t)seconds;
    const char* text = ctime(&t);
    if (text == nullptr) {
        return 0;
    }
    // Weekday, month, day and time, then the milliseconds unpadded, then the year and
    // the newline ctime ends with.
    snprintf(out, (size_t)size, "%.19s.%hu, %s", text, (unsigned short)millis, text + 20);
    return 1;
}

int Log_Open(const char* path, FILE* stream)
{
    if (stream != nullptr) {
        log_stream = stream;
    } else {
        log_stream = fopen(path, "w");
        if (log_stream == nullptr) {
            return 0;
        }
    }

    struct timeval now;
    gettimeofday(&now, nullptr);
    char stamp[80];
    Log_Format_Stamp(stamp, sizeof stamp, now.tv_sec, (int)(now.tv_usec / 1000));
    Log_Write("\nOpening Error Output File (%s) on %s\n", path, stamp);

    if (stream != nullptr) {
        return 1;
    }
    // Reopen for appending so that everything after the header only ever adds.
    fclose(log_stream);
    log_stream = fopen(path, "a+");
    return log_stream != nullptr ? 1 : 0;
}

int Log_Close()
{
    if (log_stream == nullptr) {
        return 0;
    }
    Log_Write("\nClosing Error Output File.");
    if (log_stream != stdout && log_stream != stderr) {
        fclose(log_stream);
    }
    log_stream = nullptr;
    return 1;
}
