#pragma once
// The vocabulary of data transfers: the subcommand words that travel in the
// command field of a data-transfer sub-packet, inside the payload of a
// DATA_TRANSFER packet, with their numbers. The controller relays them
// without looking; the PC tool and the transfer client speak them. This is
// the one place a subcommand word is spelled.
#include <cstddef>
#include <cstring>

namespace linkwire {
namespace subcommand {

enum Value : int {
    GET_DB = 0,
    SET_DB = 1,
    SET_IMG = 2,
    SET_IMGLIST = 3,
    GET_IMGLIST = 4,
    SET_MIREEXAM = 5,
    SET_MIREMAIN = 6,
    SET_DEVLCTRL = 7,
    GET_TEMPLIST = 8,
    SET_TEMPLIST = 9,
    SET_EXAMTEMPL = 10,
    SET_HIGHDOWN = 11,
    SET_AUTOUPDT = 12,
    SET_UPDTSTATE = 13,
    GET_DEVINFO = 14,
    SET_DEVINFO = 15,
    SET_ABORT = 16,
};

constexpr int kCount = 17;

constexpr const char* kWords[kCount] = {
    "GET_DB",       "SET_DB",        "SET_IMG",      "SET_IMGLIST",  "GET_IMGLIST",   "SET_MIREEXAM",
    "SET_MIREMAIN", "SET_DEVLCTRL",  "GET_TEMPLIST", "SET_TEMPLIST", "SET_EXAMTEMPL", "SET_HIGHDOWN",
    "SET_AUTOUPDT", "SET_UPDTSTATE", "GET_DEVINFO",  "SET_DEVINFO",  "SET_ABORT",
};

// The word of a number, or nullptr outside [0, kCount).
constexpr const char* word(int number) { return number >= 0 && number < kCount ? kWords[number] : nullptr; }

// The number of the word given as up to maxLength bytes (the word ends at
// the first NUL or after maxLength bytes); -1 when it is none of them.
inline int find(const char* text, std::size_t maxLength) {
    std::size_t length = 0;
    while (length < maxLength && text[length] != '\0') ++length;
    for (int i = 0; i < kCount; ++i) {
        if (std::strlen(kWords[i]) == length && std::memcmp(kWords[i], text, length) == 0) return i;
    }
    return -1;
}

}  // namespace subcommand
}  // namespace linkwire
