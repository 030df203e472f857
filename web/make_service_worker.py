#!/usr/bin/env python3
"""Writes the service worker with the list of the site's files and a cache
name that changes whenever any of them does."""

import hashlib
import json
import os
import sys

template, output, version, site = sys.argv[1:5]
files = sorted(sys.argv[5:])
digest = hashlib.sha256()
for name in files:
    with open(os.path.join(site, name), "rb") as f:
        digest.update(name.encode() + b"\0" + f.read())
with open(template, encoding="utf-8") as f:
    text = f.read()
listed = ", ".join(json.dumps(name) for name in ["./"] + files)
text = text.replace("@VERSION@", version).replace("@SITE_HASH@", digest.hexdigest()[:16]).replace(
    "@FILES@", listed)
with open(output, "w", encoding="utf-8") as f:
    f.write(text)
