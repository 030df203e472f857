#!/usr/bin/env bash
# Whole-process timing of vantrel-sweep: rows per second on 1, 4 and all
# threads (and on 4 with --values full) for a table of 17 columns in and 30
# out, against cat of the same bytes and the tuned pandas/numpy yardstick
# beside this script (and the first, slower one that reads every column as
# text, for the record); peak memory for 10^7 rows and for one --vary of
# 10^9 points cut off by head; inputs that once cost more than their bytes
# (a header of 10^5 columns, a field of 200 MB from a pipe and from a file,
# 2,000 small files) against cat of the same bytes; the rows written to a
# file, to /dev/null and into a pipe (parallel efficiency, pipe against
# /dev/null); then the cost of each stage of a row.
#
#   bash bench/sweep/sweep.sh [BUILD] [ROWS]
#
# BUILD is a build folder (default: build); ROWS the rows of the timed table
# (default: 10^6). Medians of RUNS runs (default 5). Everything runs on the
# cores of VANTREL_BENCH_CPUS (default 2-14: on the shared machine cores 0
# and 1 are kept free), and "all threads" means all of those.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
rows="${2:-1000000}"
runs="${RUNS:-5}"
cpus="${VANTREL_BENCH_CPUS:-2-14}"
sweep="$build/sweep/vantrel-sweep"
stages="$build/bench/sweep/vantrel_sweep_stages_bench"
python=/usr/bin/python3 # Debian's, with python3-pandas
pin=(taskset -c "$cpus")
all="$("${pin[@]}" nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
table="$work/table.tsv"
echo "== a table of $rows rows (bench/sweep/make_table.py)"
"$python" "$here/make_table.py" "$rows" > "$table"
"$sweep" "$table" > "$work/out.tsv" || [[ $? -eq 1 ]]
echo "in: $(du -h "$table" | cut -f1) with $(head -1 "$table" | tr '\t' '\n' | wc -l) columns;" \
  "out: $(du -h "$work/out.tsv" | cut -f1) with $(head -1 "$work/out.tsv" | tr '\t' '\n' | wc -l) columns"

echo "== whole process, median of $runs runs, on cores $cpus ($all threads)"
hyperfine --style basic --runs "$runs" --warmup 1 --export-json "$work/times.json" \
  -n "vantrel-sweep --threads 1" "${pin[*]} $sweep --threads 1 $table" \
  -n "vantrel-sweep --threads 4" "${pin[*]} $sweep --threads 4 $table" \
  -n "vantrel-sweep --threads 4 --values full" "${pin[*]} $sweep --threads 4 --values full $table" \
  -n "vantrel-sweep --threads $all" "${pin[*]} $sweep --threads $all $table" \
  -n "cat of the input" "${pin[*]} cat $table" \
  -n "cat of the output" "${pin[*]} cat $work/out.tsv" > "$work/hyperfine.txt"
# numpy's OpenBLAS is left to choose its own kernels, whatever this shell
# has set for other programs.
yard=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "${pin[@]}" "$python")
hyperfine --style basic --runs "$(( runs < 3 ? runs : 3 ))" --export-json "$work/yardstick.json" \
  -n "pandas/numpy yardstick" "${yard[*]} $here/yardstick_fast.py $table" \
  -n "first yardstick (texts)" "${yard[*]} $here/yardstick.py $table" > /dev/null

"$python" - "$rows" "$work/times.json" "$work/yardstick.json" <<'PY'
import json, statistics, sys
rows = int(sys.argv[1])
results = json.load(open(sys.argv[2]))["results"] + json.load(open(sys.argv[3]))["results"]
median = {r["command"]: statistics.median(r["times"]) for r in results}
names = [r["command"] for r in results]
yard = median["pandas/numpy yardstick"]
cat_in = median["cat of the input"]
cat_out = median["cat of the output"]
print(f"{'':28} {'median s':>9} {'rows/s':>12} {'x yardstick':>12} {'x cat in':>9} {'x cat out':>10}")
for name in names:
    if name.startswith("cat"):
        print(f"{name:28} {median[name]:9.3f}")
        continue
    t = median[name]
    print(f"{name:28} {t:9.3f} {rows / t:12.4g} {yard / t:12.1f} {t / cat_in:9.1f} {t / cat_out:10.1f}")
PY

echo "== where the rows go, median of $runs runs: a new file, /dev/null, a pipe into wc -c"
# The file is removed before each run, so that no run pays for truncating the
# last one's. Parallel efficiency: the time on one thread over $all times the
# time on all of them, both writing the file.
hyperfine --style basic --runs "$runs" --warmup 1 -i --prepare "rm -f $work/file.tsv" \
  --export-json "$work/sinks.json" \
  -n "file, --threads 1" "${pin[*]} $sweep --threads 1 $table > $work/file.tsv" \
  -n "file, --threads $all" "${pin[*]} $sweep --threads $all $table > $work/file.tsv" \
  -n "/dev/null, --threads $all" "${pin[*]} $sweep --threads $all $table > /dev/null" \
  -n "pipe into wc -c, --threads $all" "${pin[*]} $sweep --threads $all $table | wc -c > /dev/null" \
  -n "cat of the output into wc -c" "cat $work/out.tsv | wc -c > /dev/null" > /dev/null
"$python" - "$work/sinks.json" "$all" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
threads = int(sys.argv[2])
median = {r["command"]: statistics.median(r["times"]) for r in results}
for r in results:
    print(f"{r['command']:34} {median[r['command']]:9.3f} s")
one, many = median["file, --threads 1"], median[f"file, --threads {threads}"]
null, pipe = median[f"/dev/null, --threads {threads}"], median[f"pipe into wc -c, --threads {threads}"]
print(f"parallel efficiency writing a file: {one / (threads * many):.2f}; pipe / /dev/null: {pipe / null:.2f}")
PY

echo "== peak memory (maximum resident set), 10^7 rows: the table given ten times"
copies=$(( (10000000 + rows - 1) / rows ))
files=()
for _ in $(seq "$copies"); do files+=("$table"); done
for threads in 1 4 "$all"; do
  /usr/bin/time -f "%M" -o "$work/rss.txt" "${pin[@]}" "$sweep" --threads "$threads" "${files[@]}" \
    > /dev/null || [[ $? -eq 1 ]]
  echo "--threads $threads, $((copies * rows)) rows: $(( $(cat "$work/rss.txt") / 1024 )) MiB"
done
/usr/bin/time -f "%M" -o "$work/rss.txt" "${pin[@]}" "$sweep" --threads "$all" "$table" \
  > /dev/null || [[ $? -eq 1 ]]
echo "--threads $all, $rows rows: $(( $(cat "$work/rss.txt") / 1024 )) MiB"

echo "== peak memory, one --vary of 10^9 points cut off by head after 10^6 rows"
sets=(--set loadCurrent=1 --set loadVoltage=12 --set efficiencyPercent=80 --set supplyVoltage=24
      --set saturationVoltage=0.5 --set currentGain=20 --set baseEmitterVoltage=0.8
      --set givenFrequency=25 --set baseWindingTurns=4 --set coreOuterDiameter=10
      --set coreInnerDiameter=6 --set coreHeight=3 --set corePermeability=0.0025
      --set baseEmitterResistance=5 --set coreMaxInduction=0.3 --set coreFillFactor=100)
# Under a bound on the address space: a program that stores the values fails
# at once instead of taking the machine's memory.
{ /usr/bin/time -f "%M" -o "$work/rss.txt" prlimit --as=$((4 << 30)) "${pin[@]}" "$sweep" \
    --threads "$all" "${sets[@]}" --vary primaryTurns=1:1000:1000000000 2> "$work/vary.err" ||
    true; } | head -n 1000001 | wc -l > "$work/vary.rows"
# time says first when the process was ended by a signal (here SIGPIPE).
echo "--threads $all: $(( $(tail -n 1 "$work/rss.txt") / 1024 )) MiB," \
  "$(( $(cat "$work/vary.rows") - 1 )) rows read $(head -c 200 "$work/vary.err")"

echo "== inputs that once cost more than their bytes, against cat, median of $runs runs"
# A record limit above the 200 MB field, where the program has one.
limit=()
if "$sweep" --help | grep -q -- --max-record; then limit=(--max-record 256M); fi
"$python" - "$work" "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from yardstick import NAMES
work = sys.argv[1]
example = "1\t12\t80\t24\t0.5\t20\t0.8\t25\t4\t8\t10\t6\t3\t0.0025\t5\t0.3\t100"
extra = 100000 - len(NAMES)
with open(f"{work}/wide.tsv", "w") as out:
    out.write("\t".join(NAMES + [f"c{k}" for k in range(extra)]) + "\n")
    for _ in range(10):
        out.write(example + "\tx" * extra + "\n")
with open(f"{work}/long.tsv", "w") as out:
    out.write("\t".join(NAMES) + "\tnote\n" + example + "\t")
    out.write("x" * 200_000_000 + "\n")
PY
mkdir "$work/small"
head -n 101 "$table" > "$work/small/0.tsv"
for k in $(seq 1 1999); do cp "$work/small/0.tsv" "$work/small/$k.tsv"; done
small=("$work"/small/*.tsv)
# The usual limit of open files, under which 2,000 files opened at once fail.
nofile=(prlimit --nofile=1024)
hyperfine --style basic --runs "$runs" --warmup 1 -i --export-json "$work/inputs.json" \
  -n "header of 10^5 columns" "${pin[*]} $sweep --threads 4 $work/wide.tsv" \
  -n "cat: header of 10^5 columns" "${pin[*]} cat $work/wide.tsv" \
  -n "200 MB field from a file" "${pin[*]} $sweep --threads 4 ${limit[*]} $work/long.tsv" \
  -n "200 MB field from a pipe" "cat $work/long.tsv | ${pin[*]} $sweep --threads 4 ${limit[*]}" \
  -n "cat: 200 MB field" "${pin[*]} cat $work/long.tsv" \
  -n "2,000 small files" "${nofile[*]} ${pin[*]} $sweep --threads 4 ${small[*]}" \
  -n "cat: 2,000 small files" "${nofile[*]} ${pin[*]} cat ${small[*]}" > "$work/inputs.txt"
"$python" - "$work/inputs.json" <<'PY'
import json, statistics, sys
for r in json.load(open(sys.argv[1]))["results"]:
    codes = sorted(set(r.get("exit_codes", [])))
    failed = [c for c in codes if c not in (0, 1)]
    note = f"  exit status {failed}" if failed else ""
    print(f"{r['command']:30} {statistics.median(r['times']):9.3f} s{note}")
PY

echo "== the stages of one row, one thread (Google Benchmark, medians of $runs)"
"${pin[@]}" "$stages" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.5 --benchmark_format=json 2>/dev/null > "$work/stages.json"
"$python" "$here/stage_table.py" "$work/stages.json"
