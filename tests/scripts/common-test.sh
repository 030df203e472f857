#!/usr/bin/env bash
# The source copy and its digest, which decide whether scripts/package-check
# checks the package in dist/ or builds it again, on a small git tree of
# their own; and the test command's choice of stages.
# Usage: common-test.sh SOURCE_ROOT
set -uo pipefail
source_root="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/scripts/lib" "$tree/src" "$tree/build-x"
cp "$source_root/scripts/lib/common.sh" "$tree/scripts/lib/"
printf '/build*/\n/dist/\n*.o\n' > "$tree/.gitignore"
echo committed > "$tree/src/a.txt"
echo gone > "$tree/src/deleted.txt"
git -C "$tree" init -q
git -C "$tree" add -A
git -C "$tree" -c user.name=t -c user.email=t@t commit -qm tree
echo changed > "$tree/src/a.txt"
echo new > "$tree/src/untracked.txt"
echo object > "$tree/src/a.o"
echo built > "$tree/build-x/out"
rm "$tree/src/deleted.txt"
source "$tree/scripts/lib/common.sh"
[[ "$root" == "$tree" ]] || fail "root is $root, not $tree"

listing() { (cd "$1" && find . -type f | LC_ALL=C sort | tr '\n' ' '); }

# Each row: how the copy is made (working tree, a commit, no git), then the
# files it must hold and the content of src/a.txt.
copies=(
  "working tree||./.gitignore ./scripts/lib/common.sh ./src/a.txt ./src/untracked.txt |changed"
  "commit HEAD|HEAD|./.gitignore ./scripts/lib/common.sh ./src/a.txt ./src/deleted.txt |committed"
)
for row in "${copies[@]}"; do
  IFS='|' read -r name commit want content <<<"$row"
  copy="$work/copy-${commit:-tree}"
  mkdir "$copy"
  copy_source "$copy" $commit || fail "$name: copy_source failed"
  [[ "$(listing "$copy")" == "$want" ]] || fail "$name: copied $(listing "$copy"), not $want"
  [[ "$(cat "$copy/src/a.txt")" == "$content" ]] || fail "$name: src/a.txt is not \"$content\""
done

# Without git (an unpacked archive) everything but build folders and dist/.
mv "$tree/.git" "$work/git"
mkdir "$tree/dist" && echo package > "$tree/dist/p.deb"
mkdir "$work/copy-archive"
copy_source "$work/copy-archive"
want="./.gitignore ./scripts/lib/common.sh ./src/a.o ./src/a.txt ./src/untracked.txt "
[[ "$(listing "$work/copy-archive")" == "$want" ]] ||
  fail "without git: copied $(listing "$work/copy-archive"), not $want"

# The digest follows names and contents, not dates.
digest="$(source_digest "$work/copy-tree")"
[[ "$digest" =~ ^[0-9a-f]{64}$ ]] || fail "digest \"$digest\" is not a SHA-256"
cp -r "$work/copy-tree" "$work/same"
touch -d '2001-01-01' "$work/same/src/a.txt"
[[ "$(source_digest "$work/same")" == "$digest" ]] || fail "an older date changed the digest"
changes=(
  "one byte|printf x >> src/a.txt"
  "a rename|mv src/untracked.txt src/renamed.txt"
  "a new empty file|touch src/empty"
)
for row in "${changes[@]}"; do
  rm -rf "$work/changed" && cp -r "$work/copy-tree" "$work/changed"
  (cd "$work/changed" && eval "${row#*|}")
  [[ "$(source_digest "$work/changed")" != "$digest" ]] || fail "${row%%|*} left the digest as it was"
done

# The test command's stages: --list names them, an unknown stage or a
# malformed request runs nothing and exits with 2.
stages="$(bash "$source_root/scripts/test" --list | awk '{ print $1 }' | tr '\n' ' ')"
[[ "$stages" == "build sanitize fuzz options portable arm64 web outcomes package " ]] ||
  fail "--list gives \"$stages\""
for request in "--only nosuch" "--only build,nosuch" "--only" "--only build extra" "--fast"; do
  read -ra arguments <<<"$request"
  output="$(bash "$source_root/scripts/test" "${arguments[@]}" 2>&1)"
  status=$?
  [[ "$status" == 2 ]] || fail "scripts/test $request exited with $status, not 2"
  [[ "$output" != *"== "* ]] || fail "scripts/test $request ran a stage"
done

# The page's command: a malformed request builds nothing and exits with 2.
for request in "--port" "--port abc" "--port 70000" "--build-only extra" "--serve"; do
  read -ra arguments <<<"$request"
  output="$(bash "$source_root/scripts/web" "${arguments[@]}" 2>&1)"
  status=$?
  [[ "$status" == 2 ]] || fail "scripts/web $request exited with $status, not 2"
  [[ "$output" == usage:* ]] || fail "scripts/web $request said \"$output\""
done

((failures == 0)) && echo "all checks passed"
exit $((failures > 0))
