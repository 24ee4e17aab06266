/*
 * Plays the receiving end of a file transfer over link packets. onPacket() unwraps a DATA_TRANSFER
 * packet, and onSubPacket() then answers a request, aborts, or hands file words to onFilePiece().
 * A file starts with an announce, grows in a hidden partial file and gets its final name in
 * finishFile() once the announced size is reached. One file is received at a time, with its state
 * in the members from receiving_ to written_. Replies leave through sendSub(), which wraps and
 * numbers them.
 */
#include "pcupdater/tools/transfer-client/TransferPeer.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "linkwire/CommandWords.h"
#include "linkwire/LinkWire.h"
#include "linkwire/SubCommandWords.h"

namespace transferclient {
namespace {

// Link packets and sub-packets share this layout. A null word leaves the command field zero; a
// long one is cut so that the last byte of the field stays NUL.
Bytes header(const char* word, std::uint16_t number, std::uint32_t reserved, std::size_t length) {
    Bytes h(linkwire::kHeaderSize, 0);
    linkwire::setLeadIn(h.data());
    linkwire::writeU16(h.data() + linkwire::kOffsetNumber, number);
    if (word != nullptr)
        std::memcpy(h.data() + linkwire::kOffsetCommand, word, std::min(std::strlen(word), linkwire::kCommandSize - 1));
    linkwire::writeU32(h.data() + linkwire::kOffsetReserved, reserved);
    linkwire::writeU32(h.data() + linkwire::kOffsetLength, static_cast<std::uint32_t>(length));
    return h;
}

// The subcommands that carry a file, both in its announce and in its data pieces.
bool isFileWord(int subcommand) {
    namespace sc = linkwire::subcommand;
    return subcommand == sc::SET_IMG || subcommand == sc::SET_EXAMTEMPL || subcommand == sc::SET_MIREEXAM ||
           subcommand == sc::SET_MIREMAIN || subcommand == sc::SET_DEVLCTRL;
}

std::vector<std::string> filesMatching(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            // Some file systems report no entry type, so DT_UNKNOWN is let through and judged by
            // name alone.
            if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
            if (::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0) names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    // readdir() promises no order; sorting makes the list repeatable. A folder that cannot be
    // opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

Bytes linkPacket(int command, std::uint16_t number, const Bytes& payload) {
    Bytes p = header(linkwire::command::word(command), number, 0, payload.size());
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

Bytes subPacket(int subcommand, std::uint16_t number, std::uint32_t reserved, const Bytes& payload) {
    Bytes p = header(linkwire::subcommand::word(subcommand), number, reserved, payload.size());
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The explicit length 3 keeps the NUL in the set; without it the string would end before that
    // character.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

TransferPeer::TransferPeer(PeerOptions options, std::function<void(const Bytes&)> send,
                           std::function<void(const std::string&)> note)
    : options_(std::move(options)), send_(std::move(send)), note_(std::move(note)) {}

// The packet must hold at least a whole header: the fields are read, and the header size
// subtracted from size, without a test here.
void TransferPeer::onPacket(const std::uint8_t* packet, std::size_t size) {
    const int command = linkwire::command::find(reinterpret_cast<const char*>(packet + linkwire::kOffsetCommand),
                                                linkwire::kCommandSize);
    const std::uint32_t length = linkwire::payloadLength(packet);
    if (command == linkwire::command::RE_FAIL) note_("answer RE_FAIL");
    if (command != linkwire::command::DATA_TRANSFER) return;
    onSubPacket(linkwire::readU16(packet + linkwire::kOffsetNumber), packet + linkwire::kHeaderSize,
                std::min<std::size_t>(length, size - linkwire::kHeaderSize));
}

void TransferPeer::onSubPacket(int linkNumber, const std::uint8_t* sub, std::size_t size) {
    namespace sc = linkwire::subcommand;
    // The size test comes first: it keeps the length field inside the buffer and the subtraction
    // from wrapping below zero.
    if (size < linkwire::kHeaderSize || linkwire::payloadLength(sub) > size - linkwire::kHeaderSize) {
        note_("refused a packet without a whole sub-packet");
        return;
    }
    const int word = sc::find(reinterpret_cast<const char*>(sub + linkwire::kOffsetCommand), linkwire::kCommandSize);
    const std::uint32_t reserved = linkwire::readU32(sub + linkwire::kOffsetReserved);
    const std::uint8_t* data = sub + linkwire::kHeaderSize;
    const std::uint32_t length = linkwire::payloadLength(sub);
    switch (word) {
    case sc::GET_DEVINFO:
        note_("devinfo");
        sendSub(sc::SET_DEVINFO, 0, Bytes(options_.deviceInfo.begin(), options_.deviceInfo.end()));
        return;
    case sc::SET_ABORT:
        note_("abort");
        abortFile();
        return;
    case sc::GET_IMGLIST: sendList(sc::SET_IMGLIST, "*.png"); return;
    case sc::GET_TEMPLIST: sendList(sc::SET_TEMPLIST, "*.vax"); return;
    default: break;
    }
    if (!isFileWord(word)) {
        note_("ignored subcommand " + std::to_string(word) + " (link packet " + std::to_string(linkNumber) + ")");
        return;
    }
    onFilePiece(word, reserved, data, length);
}

// The announce carries reserved > 0 (the digits of the size) and comes
// while no file is under way; everything else belongs to the file.
void TransferPeer::onFilePiece(int subcommand, std::uint32_t reserved, const std::uint8_t* data, std::size_t length) {
    if (receiving_ && reserved == 0) {
        // Bytes past the announced size are dropped. With 5000 expected and 3800 written, a piece
        // of 1900 stores 1200, notes 700 as dropped and finishes the file.
        const std::uint64_t room = expected_ - written_;
        const std::size_t stored = static_cast<std::size_t>(std::min<std::uint64_t>(room, length));
        file_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(stored));
        written_ += stored;
        if (stored < length) note_("dropped " + std::to_string(length - stored) + " bytes beyond " + name_);
        if (written_ >= expected_) finishFile();
        return;
    }
    // A nonzero reserved value during a file means a new announce. The unfinished file is
    // discarded before the announce is checked, so even a refused one ends it.
    if (receiving_) {
        note_("incomplete " + name_ + " " + std::to_string(written_) + " of " + std::to_string(expected_));
        abortFile();
    }
    // The digits must lie inside the payload, as the loop below reads reserved bytes. Ten digits
    // can exceed 32 bits, hence the 64-bit size.
    if (reserved == 0 || reserved > 10 || reserved > length) {
        note_("refused an announce of subcommand " + std::to_string(subcommand));
        return;
    }
    std::uint64_t size = 0;
    for (std::uint32_t i = 0; i < reserved; ++i) {
        if (data[i] < '0' || data[i] > '9') {
            note_("refused an announce without a size");
            return;
        }
        size = size * 10 + (data[i] - '0');
    }
    // The name is whatever follows the digits: reserved 4 with "1900a.png" gives size 1900 and
    // name "a.png".
    const std::string name(reinterpret_cast<const char*>(data) + reserved, length - reserved);
    // The name becomes part of a path, so it has to pass before any path is built from it.
    if (!isPlainName(name)) {
        note_("refused the file name " + name);
        return;
    }
    name_ = name;
    folder_ = folderFor(subcommand);
    // The result is not needed: the folder may exist already, and if it is missing the open below
    // fails and is noted.
    if (folder_ != options_.storeFolder) ::mkdir(folder_.c_str(), 0755);
    // The partial file sits in the target folder, so the rename stays within one directory. Its
    // ".part" ending keeps it out of the "*.png" and "*.vax" lists.
    partPath_ = folder_ + "/." + name + ".part";
    file_.open(partPath_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        note_("cannot write " + partPath_);
        return;
    }
    // Set only once the file is open; after a failed announce, pieces with reserved 0 are refused
    // rather than written.
    receiving_ = true;
    expected_ = size;
    written_ = 0;
    // An empty file needs no data piece, so nothing later would complete it.
    if (expected_ == 0) finishFile();
}

void TransferPeer::finishFile() {
    // Closing flushes the buffered bytes before the file appears under its final name; rename()
    // replaces an older file of that name.
    file_.close();
    receiving_ = false;
    const std::string path = folder_ + "/" + name_;
    if (std::rename(partPath_.c_str(), path.c_str()) != 0) {
        note_("cannot store " + path);
        return;
    }
    note_("stored " + name_ + " " + std::to_string(written_));
}

void TransferPeer::abortFile() {
    // An abort with no file under way does nothing, so files already stored are left alone.
    if (!receiving_) return;
    file_.close();
    std::remove(partPath_.c_str());
    receiving_ = false;
}

// Storing and listing both go through here, so a list shows the folder in which files of that kind
// are stored.
std::string TransferPeer::folderFor(int subcommand) const {
    if (!options_.sortByKind) return options_.storeFolder;
    namespace sc = linkwire::subcommand;
    if (subcommand == sc::SET_IMG) return options_.storeFolder + "/Images";
    if (subcommand == sc::SET_EXAMTEMPL) return options_.storeFolder + "/Templates";
    return options_.storeFolder + "/Programs";
}

void TransferPeer::sendSub(int subcommand, std::uint32_t reserved, const Bytes& payload) {
    // Link packets and sub-packets are counted separately; both 16-bit numbers go from 65535 back
    // to 0.
    send_(linkPacket(linkwire::command::DATA_TRANSFER, linkNumber_++,
                     subPacket(subcommand, subNumber_++, reserved, payload)));
}

// The list: an announce with the size in decimal digits and the number of
// data packets in its reserved field, then the names joined by "~".
void TransferPeer::sendList(int listWord, const char* pattern) {
    std::string text;
    const int kind = listWord == linkwire::subcommand::SET_IMGLIST ? linkwire::subcommand::SET_IMG
                                                                   : linkwire::subcommand::SET_EXAMTEMPL;
    for (const std::string& name : filesMatching(folderFor(kind), pattern)) text += name + "~";
    // Rounds up, and needs listPiece above 0: 4000 bytes in pieces of 1900 make (4000 + 1899) /
    // 1900 = 3 packets. An empty list gives 0, so only the announce with size "0" is sent.
    const std::size_t pieces = (text.size() + options_.listPiece - 1) / options_.listPiece;
    const std::string size = std::to_string(text.size());
    note_("list " + std::to_string(listWord) + " " + std::to_string(text.size()));
    sendSub(listWord, static_cast<std::uint32_t>(pieces), Bytes(size.begin(), size.end()));
    for (std::size_t at = 0; at < text.size(); at += options_.listPiece) {
        const std::string piece = text.substr(at, options_.listPiece);
        sendSub(listWord, 0, Bytes(piece.begin(), piece.end()));
    }
}

}  // namespace transferclient
