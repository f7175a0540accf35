#!/usr/bin/env bash
# Runs a command while the machine does other work, as a musician's laptop does while a browser,
# a sampler and a sync client run beside the sketch: LOAD busy processes (default 7) on the CPUs
# the command is not pinned to, half of them streaming through memory (the kind of neighbour that
# takes the shared cache and the memory bus), half only computing. They stop when the command ends.
#   scripts/beside-load.sh [-n LOAD] [-c CPUS] [-l LOAD_CPUS] COMMAND...
#   scripts/beside-load.sh -n 7 -c 0,1 build-release/bench/gk_benchmarks --benchmark_filter=Chop
# CPUS (default 0,1) is where the command runs (taskset); the load runs on every other CPU the
# process may use (or LOAD_CPUS), or on the same ones when there are no others.
set -euo pipefail
load=7
cpus=0,1
load_cpus=
while getopts "n:c:l:" option; do
    case "$option" in
        n) load=$OPTARG ;;
        c) cpus=$OPTARG ;;
        l) load_cpus=$OPTARG ;;
        *) echo "usage: $0 [-n LOAD] [-c CPUS] [-l LOAD_CPUS] COMMAND..." >&2; exit 1 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-n LOAD] [-c CPUS] [-l LOAD_CPUS] COMMAND..." >&2; exit 1; }

others=${load_cpus:-$(python3 - "$cpus" <<'EOF'
import os, sys
mine = set()
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    mine.update(range(int(a), int(b or a) + 1))
rest = sorted(os.sched_getaffinity(0) - mine) or sorted(mine)
print(",".join(map(str, rest)))
EOF
)}

workers=()
stop_workers() { [ ${#workers[@]} -eq 0 ] || kill "${workers[@]}" 2>/dev/null || true; }
trap stop_workers EXIT
for ((i = 0; i < load; ++i)); do
    if ((i % 2 == 0)); then
        taskset -c "$others" python3 -c 'b = bytearray(64 << 20)
while True: c = bytes(b)' &
    else
        taskset -c "$others" sh -c 'exec sha256sum /dev/zero' >/dev/null &
    fi
    workers+=($!)
done
sleep 5 # let the load average rise toward LOAD before the command starts
echo "load beside the command: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min), $load workers on CPUs $others" >&2
status=0
taskset -c "$cpus" "$@" || status=$?
echo "load after the command: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
exit $status
