#!/usr/bin/env bash
# Whole-process timing of vantrel-sweep: rows per second on 1, 4 and all
# threads for a table of 17 columns in and 30 out, against cat of the same
# bytes and the tuned pandas/numpy yardstick beside this script (and the
# first, slower one that reads every column as text, for the record); peak
# memory for 10^7 rows; then the cost of each stage of a row.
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

echo "== the stages of one row, one thread (Google Benchmark, medians of $runs)"
"${pin[@]}" "$stages" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.5 --benchmark_format=json 2>/dev/null > "$work/stages.json"
"$python" "$here/stage_table.py" "$work/stages.json"
