#!/usr/bin/env bash
# Builds the program and starts it on the bundled course in data/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" --target vertunya
# The program directory is the folder the program starts in: it reads Lessons/ and Tasks/ there.
cd "$root/data"
exec "$root/build/release/src/app/vertunya"
