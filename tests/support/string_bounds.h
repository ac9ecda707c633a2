#pragma once

// GCC 12, optimising for Windows, warns of copies past an object's end inside std::string's
// own code where there are none (its bug 105651 and its kin): the few lines of the tests that
// meet it are wrapped in these, and every other warning stays an error.

#if defined(__GNUC__) && !defined(__clang__)
#define VERTUNYA_STRING_BOUNDS_BEGIN                                                         \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"") \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")                            \
            _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")
#define VERTUNYA_STRING_BOUNDS_END _Pragma("GCC diagnostic pop")
#else
#define VERTUNYA_STRING_BOUNDS_BEGIN
#define VERTUNYA_STRING_BOUNDS_END
#endif
