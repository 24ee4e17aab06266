// The update data the build puts beside the PC tool: its programs travel
// over the cable, so they carry no debug information.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each program is read whole into memory and its ELF section names are checked. sectionNames goes
// from the file header to the section table and its string section, taking every field through at.
// A missing or foreign file gives an empty list, which the test reports as a failure.
std::vector<char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the bytes because the offset need not be aligned for T; a field reaching past the end
// reads as 0.
template <typename T>
T at(const std::vector<char>& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The section names of a 64-bit little-endian ELF file; empty when it is none.
std::vector<std::string> sectionNames(const std::vector<char>& elf) {
    std::vector<std::string> names;
    if (elf.size() < 64 ||
        std::memcmp(elf.data(),
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        elf[4] != 2 || elf[5] != 1)
        return names;
    const auto shoff = at<std::uint64_t>(elf, 0x28);
    const auto shentsize = at<std::uint16_t>(elf, 0x3A);
    const auto shnum = at<std::uint16_t>(elf, 0x3C);
    const auto shstrndx = at<std::uint16_t>(elf, 0x3E);
    if (shstrndx >= shnum || shentsize < 64) return names;
    // The file offset of the name strings. With a table at 1000, entries of 64 bytes and index 5,
    // it is read at 1000 + 320 + 24 = 1344.
    const auto strings = at<std::uint64_t>(elf, shoff + std::uint64_t{shstrndx} * shentsize + 0x18);
    for (std::uint16_t i = 0; i < shnum; ++i) {
        const auto name = at<std::uint32_t>(elf, shoff + std::uint64_t{i} * shentsize);
        const std::uint64_t offset = strings + name;
        if (offset >= elf.size()) continue;
        // The length is bounded by the file's end, in case the last name has no terminator.
        names.emplace_back(elf.data() + offset, strnlen(elf.data() + offset, elf.size() - offset));
    }
    return names;
}

class UpdateDataProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(UpdateDataProgram, CarriesNoDebugInformation) {
    const std::vector<char> elf = readAll(std::string(UPDATER_DATA_FOLDER) + "/" + GetParam());
    const std::vector<std::string> names = sectionNames(elf);
    ASSERT_FALSE(names.empty()) << GetParam() << " is missing or no ELF program";
    // Finding .text shows that real names were read.
    EXPECT_NE(std::find(names.begin(), names.end(), ".text"), names.end());
    // rfind from position 0 matches only a prefix.
    for (const std::string& name : names) EXPECT_NE(name.rfind(".debug", 0), 0u) << GetParam() << ": " << name;
}

INSTANTIATE_TEST_SUITE_P(Programs, UpdateDataProgram, ::testing::Values("PLINTH.exe", "Mirelta_Exam.exe"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names cannot hold a dot, so "PLINTH.exe" becomes "PLINTH".
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
