#!/usr/bin/env bash
# The page's benchmark: builds it (scripts/web --build-only) unless a site
# folder is given, then measures it in headless Chromium (web.py).
#
#   bash bench/web/web.sh [SITE_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-}"
if [[ -z "$site" ]]; then
  bash "$root/scripts/web" --build-only
  site="$root/build-web/site"
fi
exec /usr/bin/python3 "$here/web.py" "$site"
