#!/usr/bin/env bash
# pty-bridge --tcp on an address it cannot listen on ends with 1, and its
# line gives the address and the system's reason: a port another program
# holds, an address of no interface here, a name where an address belongs.
#
#   cannot-listen-test.sh PTY_BRIDGE
set -uo pipefail
bridge=$1
work=$(mktemp -d)
holder=0
cleanup() {
  ((holder > 0)) && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A port that another program listens on: one the system chose for it.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)
' >"$work/port" &
holder=$!
for _ in $(seq 1 200); do
  [[ -s "$work/port" ]] && break
  sleep 0.05
done
port=$(head -n1 "$work/port")
if [[ -z "$port" ]]; then
  echo "FAILED: the port's holder did not start"
  exit 1
fi

failures=0
# address | the reason the line must give
while IFS='|' read -r address reason; do
  status=0
  timeout 10 "$bridge" --path-file "$work/path" --tcp "$address" </dev/null >/dev/null 2>"$work/err" || status=$?
  if grep -q "openpty" "$work/err"; then
    echo "SKIPPED: no pseudo-terminal here: $(cat "$work/err")"
    exit 77
  fi
  line="pty-bridge: cannot listen on $address: $reason"
  if ((status != 1)) || ! grep -qxF -- "$line" "$work/err"; then
    echo "FAILED: $address: exit code $status (1 expected), and the line \"$line\" expected in its standard error:"
    cat "$work/err"
    failures=$((failures + 1))
  fi
  if [[ -e "$work/path" ]]; then
    echo "FAILED: $address: it wrote its path file"
    failures=$((failures + 1))
  fi
done <<CASES
127.0.0.1:$port|Address already in use
192.0.2.1:$port|Cannot assign requested address
localhost:$port|not an IPv4 address
CASES
((failures == 0)) || exit 1
echo "every case passed"
