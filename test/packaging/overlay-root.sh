#!/usr/bin/env bash
# A root of one's own for installing packages for real: an overlay of /
# whose upper layer is a tmpfs, in a private mount namespace, so that
# nothing done in it reaches the machine, and all of it goes when COMMAND
# ends (the namespace goes with its last process).
#
#   overlay-root.sh [--bare] [--private-network] [--bind DIR]... -- COMMAND [ARG...]
#
# COMMAND runs in the namespace, outside the root, with
#   OVERLAY_ROOT   the root (chroot "$OVERLAY_ROOT" ..., systemd-nspawn -D "$OVERLAY_ROOT" ...)
#   OVERLAY_UPPER  its upper layer: every file that was changed, added or
#                  removed (a whiteout) in the root, and nothing else
# and its exit code is this script's. Without --bare the root gets /proc,
# /sys and /dev (bound from the machine's, with pseudo-terminals of its
# own), and a /run and /tmp of its own (tmpfs), for chroot; --bare leaves them out for systemd-nspawn, which
# mounts its own. --private-network: a network namespace of its own too,
# with loopback up (a fixed port is then always free). --bind DIR: DIR
# (absolute) bound read-only into the root at the same path, such as a
# build folder on a file system other than /'s, which the overlay of /
# alone would not show. Needs root's rights.
set -euo pipefail

usage() {
  echo "usage: overlay-root.sh [--bare] [--private-network] [--bind DIR]... -- COMMAND [ARG...]" >&2
  exit 2
}

bare=0
network=0
binds=()
args=("$@")
while (($#)); do
  case $1 in
    --bare) bare=1 ;;
    --private-network) network=1 ;;
    --bind)
      (($# >= 2)) && [[ $2 == /* ]] || usage
      binds+=("$2")
      shift
      ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
(($#)) || usage

if [[ ${OVERLAY_ROOT_INSIDE:-} != 1 ]]; then
  if ((EUID != 0)); then
    echo "overlay-root.sh: needs root's rights (a mount namespace, an overlay mount)" >&2
    exit 1
  fi
  flags=(-m --propagation private)
  ((network)) && flags+=(-n)
  exec unshare "${flags[@]}" -- env OVERLAY_ROOT_INSIDE=1 bash "$0" "${args[@]}"
fi
unset OVERLAY_ROOT_INSIDE

# Inside the namespace: every mount below is its own and goes with it.
base=$(mktemp -d "${TMPDIR:-/tmp}/overlay-root.XXXXXX")
cleanup() {
  # The mounts go with the namespace; the folder on the machine's /tmp is
  # the one thing left to remove.
  umount -R -l "$base" 2>/dev/null || true
  rmdir "$base" 2>/dev/null || true
}
trap cleanup EXIT
mount -t tmpfs -o mode=0755,size=4g overlay-root "$base"
mkdir "$base/upper" "$base/work" "$base/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root"
root=$base/root
if ((network)); then
  ip link set lo up 2>/dev/null || python3 - <<'PY'
import fcntl, socket, struct
# SIOCGIFFLAGS / SIOCSIFFLAGS on "lo": IFF_UP, where ip(8) is missing.
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
req = struct.pack("16sH14s", b"lo", 0, b"")
flags = struct.unpack("16sH14s", fcntl.ioctl(s, 0x8913, req))[1]
fcntl.ioctl(s, 0x8914, struct.pack("16sH14s", b"lo", flags | 1, b""))
PY
fi
if ((!bare)); then
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  # Pseudo-terminals of its own: a terminal made in the root is no other
  # program's, and may be given to the root's users.
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
  mount -t tmpfs -o mode=0755 run "$root/run"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
fi
for dir in "${binds[@]}"; do
  mkdir -p "$root$dir"
  mount --bind "$dir" "$root$dir"
  mount -o remount,bind,ro "$root$dir"
done

export OVERLAY_ROOT=$root OVERLAY_UPPER=$base/upper
set +e
"$@"
rc=$?
set -e
exit "$rc"
