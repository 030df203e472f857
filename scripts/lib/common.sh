# Sourced by the scripts and the shell tests for what several of them need.
# Sets `root`, the top of the source tree, and `jobs`, how many jobs to run
# at once: VANTREL_JOBS, else the cores this process may run on (nproc
# follows taskset and the container's CPU set).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${VANTREL_JOBS:-$(nproc)}"

# How an arm64 program runs on another machine: qemu-user with the loader
# of the C library the program loads, "/" where Debian's own arm64 C library
# is installed (multiarch), else the cross toolchain's copy; the choice
# cmake/aarch64-linux-gnu.cmake makes for ctest. VANTREL_QEMU_LD_PREFIX
# names another root.
if [[ -n "${VANTREL_QEMU_LD_PREFIX:-}" ]]; then
  qemu_aarch64=(qemu-aarch64 -L "$VANTREL_QEMU_LD_PREFIX")
elif [[ -e /usr/lib/aarch64-linux-gnu/libc.so.6 ]]; then
  qemu_aarch64=(qemu-aarch64 -L /)
else
  qemu_aarch64=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
fi

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until
# it succeeds; fails if it has not within SECONDS. The bound is generous
# where a loaded machine is slow to start a server or a window.
wait_until() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# wait_while_running PID SECONDS COMMAND...: as wait_until, but gives up at
# once, with status 2, when process PID ends first: a server or a program
# that has died will not answer later.
wait_while_running() {
  local pid="$1" tries=$(($2 * 10))
  shift 2
  while ((tries-- > 0)); do
    "$@" && return 0
    running "$pid" || { "$@" && return 0; return 2; }
    sleep 0.1
  done
  return 1
}

# running PID: whether process PID has not ended yet. A child that has
# ended counts as ended even before the shell has collected it, and so it
# does when the shell collects it while ps looks (ps then finds nothing).
running() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null)" && [[ -n "$state" && "$state" != Z* ]]
}

# wait_for_end SECONDS PID...: waits until every process PID has ended;
# fails if one still runs after SECONDS.
wait_for_end() {
  local seconds="$1"
  shift
  wait_until "$seconds" none_running "$@"
}
none_running() {
  local pid
  for pid in "$@"; do running "$pid" && return 1; done
  return 0
}

# wait_for_window SECONDS [PID]: sets `wid` to a visible window titled
# Vantrel on $DISPLAY, of process PID if one is given (a window of an earlier
# run may not be gone yet); fails, with `wid` empty, if none shows in time.
wait_for_window() {
  local seconds="$1" by_pid=()
  [[ -n "${2:-}" ]] && by_pid=(--all --pid "$2")
  wid=""
  wait_until "$seconds" vantrel_window_found "${by_pid[@]}"
}
vantrel_window_found() {
  wid="$(xdotool search --onlyvisible "$@" --name '^Vantrel$' 2>/dev/null | head -n1 || true)"
  [[ -n "$wid" ]]
}

# median: the median of the numbers on standard input, one a line; nothing
# when there are none.
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# copy_source DEST [COMMIT]: the source tree into the existing folder DEST,
# without build folders, dist/ and whatever git ignores; with COMMIT, that
# commit's files instead of the working tree's. An unpacked archive has no
# git: everything but build* and dist is taken then.
copy_source() {
  local dest="$1" commit="${2:-}"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    if [[ -n "$commit" ]]; then
      git -C "$root" archive "$commit" | tar -x -C "$dest"
    else
      # Files deleted but not yet committed are left out, not copied.
      (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do if [[ -e "$file" ]]; then printf '%s\0' "$file"; fi; done |
        xargs -0 -r cp --parents -t "$dest")
    fi
  else
    tar -C "$root" --exclude='./build*' --exclude=./dist -cf - . | tar -C "$dest" -xf -
  fi
}

# source_digest DIR: one SHA-256 over the names and contents of every file
# under DIR, whatever their dates.
source_digest() {
  (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
}
