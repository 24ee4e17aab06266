#!/usr/bin/env python3
"""One command of an exam program with its payload, for the systemd stage's
rows whose command carries one (plinth-ask sends the word alone).

    stage-ask.py PORT WORD PAYLOAD_HEX QUIET_S

Sends the packet to 127.0.0.1:PORT and prints the word of each answer, one
a line, until none comes for QUIET_S seconds or the connection ends. Exit
code 0 once an answer came, 1 when none did, 2 on a wrong argument.
"""
import socket
import struct
import sys

LEAD_IN = bytes([0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F])
HEADER = 32  # lead-in, number (u16), command (16), reserved (u32), length (u32)


def usage():
    print("usage: stage-ask.py PORT WORD PAYLOAD_HEX QUIET_S", file=sys.stderr)
    sys.exit(2)


def main():
    if len(sys.argv) != 5:
        usage()
    try:
        port = int(sys.argv[1])
        word = sys.argv[2].encode()
        payload = bytes.fromhex(sys.argv[3])
        quiet = float(sys.argv[4])
    except ValueError:
        usage()
    if not 0 < port < 65536 or len(word) > 16 or quiet <= 0:
        usage()
    packet = LEAD_IN + struct.pack("<H", 1) + word.ljust(16, b"\0") + struct.pack("<II", 0, len(payload)) + payload
    answers = 0
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(packet)
            s.settimeout(quiet)
            data = b""
            while True:
                try:
                    piece = s.recv(4096)
                except socket.timeout:
                    break
                if not piece:
                    break
                data += piece
                while len(data) >= HEADER:
                    size = HEADER + struct.unpack_from("<I", data, 28)[0]
                    if data[:6] != LEAD_IN:
                        print("stage-ask.py: an answer that is no packet", file=sys.stderr)
                        return 1
                    if len(data) < size:
                        break
                    print(data[8:24].rstrip(b"\0").decode(errors="replace"), flush=True)
                    answers += 1
                    data = data[size:]
    except OSError as error:
        print(f"stage-ask.py: {error}", file=sys.stderr)
    return 0 if answers else 1


if __name__ == "__main__":
    sys.exit(main())
