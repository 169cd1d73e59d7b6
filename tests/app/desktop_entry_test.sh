#!/bin/sh
# The desktop entry passes desktop-file-validate without a single remark
# (errors, warnings and hints alike).
out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "$out"; exit 1; }
grep -qx "Icon=$2" "$1" || { echo "the entry does not name the icon $2"; exit 1; }
