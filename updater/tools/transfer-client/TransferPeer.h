#pragma once
// What the stand-in for PLINTH's transfer client does with the packets it
// receives: it answers the device-information request, answers list
// requests with the files it holds, and stores every file the PC sends into
// its folder. Plain C++; the program around it only moves bytes.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace transferclient {

using Bytes = std::vector<std::uint8_t>;

struct PeerOptions {
    std::string storeFolder;
    // Items of the device information, each followed by "~".
    std::string deviceInfo = "1.0.005~311~0001~Mirelta~";
    // Bytes of a list per data packet.
    std::size_t listPiece = 1900;
    // Files go to "Images/", "Templates/" or "Programs/" below the folder
    // by their kind (a device volume); otherwise all into the folder.
    bool sortByKind = false;
};

// A link packet on the wire.
Bytes linkPacket(int command, std::uint16_t number, const Bytes& payload);
// A data-transfer sub-packet on the wire.
Bytes subPacket(int subcommand, std::uint16_t number, std::uint32_t reserved, const Bytes& payload);

class TransferPeer {
public:
    // send: a whole link packet to the controller; note: a line for the
    // program's output ("stored <name> <size>", ...).
    TransferPeer(PeerOptions options, std::function<void(const Bytes&)> send,
                 std::function<void(const std::string&)> note);

    // One whole link packet from the controller.
    void onPacket(const std::uint8_t* packet, std::size_t size);

private:
    void onSubPacket(int linkNumber, const std::uint8_t* sub, std::size_t size);
    void onFilePiece(int subcommand, std::uint32_t reserved, const std::uint8_t* data, std::size_t length);
    void sendList(int listWord, const char* pattern);
    void sendSub(int subcommand, std::uint32_t reserved, const Bytes& payload);
    void abortFile();
    void finishFile();
    // Where files of the subcommand are stored and listed.
    std::string folderFor(int subcommand) const;

    PeerOptions options_;
    std::function<void(const Bytes&)> send_;
    std::function<void(const std::string&)> note_;
    std::uint16_t subNumber_ = 0;
    std::uint16_t linkNumber_ = 0;

    // The file being received.
    bool receiving_ = false;
    std::string name_;
    std::string folder_;
    std::string partPath_;
    std::ofstream file_;
    std::uint64_t expected_ = 0;
    std::uint64_t written_ = 0;
};

// A file name as it may arrive in an announce: one component, no folders,
// no NUL, not "." or "..".
bool isPlainName(const std::string& name);

}  // namespace transferclient
