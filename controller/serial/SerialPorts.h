#pragma once
// The controller's three serial ports: "COM1:" (debug console), "COM2:"
// (TMCL motor module), "COM3:" (USB link to the PC). Callers pass the Linux
// device path (plinth::env::comPort). Results are 0 on success.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plinth {

using ComHandle = int;             // a file descriptor
constexpr ComHandle kNoPort = -1;  // never 0: nothing may ever go to stdin

// Console and USB link: 38400 baud; a one-byte read with nothing arriving
// gives up after about 110 ms. -1 open failed (logged), -2 settings failed.
int openComPort(ComHandle& handle, const std::string& devicePath);
// Motor port: 9600 baud; reads wait for their bytes, bounded by
// kMotorReplyTimeoutMs so that a silent module cannot hang the loop.
int openMotorComPort(ComHandle& handle, const std::string& devicePath);
constexpr int kMotorReplyTimeoutMs = 500;

int closeComPort(ComHandle& handle);   // -7 close failed; kNoPort is skipped; handle := kNoPort
int comBytesQueued(ComHandle handle);  // bytes in the input queue; 0 when it cannot be asked
int purgeComPort(ComHandle handle);    // -6
int writeComPort(ComHandle handle, const std::uint8_t* bytes, std::uint16_t count);  // -5
// count 0 = every byte queued now (at most 65535; the buffer must hold them);
// -4 failed or fewer bytes than asked.
int readComPort(ComHandle handle, std::uint8_t* buffer, std::uint16_t count);
// The same, telling how many bytes did arrive (a short reply from a silent one).
int readComPort(ComHandle handle, std::uint8_t* buffer, std::uint16_t count, std::size_t& received);
// What is queued now, up to count bytes, in one read that never waits: the
// bytes read, 0 when nothing is queued, -4 failed (or the far end hung up).
int readComPortQueued(ComHandle handle, std::uint8_t* buffer, std::uint16_t count);
int comWrite(ComHandle handle, const std::uint8_t* bytes, std::uint16_t count);  // purge, then write; -5

}  // namespace plinth
