#!/usr/bin/env bash
# Builds and runs the fuzz target of the saved-file reader with clang's libFuzzer.
#   tools/fuzz/build.sh [SECONDS]     build into build-savefile-fuzz/ and fuzz that long (default 60)
# Not part of the normal build (which replays the corpus through the same target). Needs
# clang, libpugixml-dev, libssl-dev and libspdlog-dev.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${FUZZ_BUILD:-$root/build-savefile-fuzz}"
seconds="${1:-60}"
mkdir -p "$out/corpus"

srcs=(
  "$root/kits/hashkit/Hashkit.cpp"
  "$root/kits/xmldock/XMLWriter.cpp" "$root/kits/xmldock/XmlParse.cpp" "$root/kits/xmldock/XmldockDocumentManager.cpp"
  "$root/savefile/ReturnData.cpp" "$root/savefile/FileStructure.cpp" "$root/savefile/FormsVersion.cpp"
  "$root/savefile/ReturnYear.cpp" "$root/savefile/AtomicWrite.cpp" "$root/savefile/FileGuard.cpp"
  "$root/kits/foundation/Log.cpp"
)
libs=(-lpugixml -lcrypto -lspdlog -lfmt)
flags=(-std=c++20 -Wall -Wextra -g -O1 -I"$root" -I"$root/kits" -fno-omit-frame-pointer)

clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "$here/fuzz_savefile_reader.cpp" "${srcs[@]}" "${libs[@]}" -o "$out/fuzz_savefile_reader"
clang++ "${flags[@]}" -fsanitize=address "$here/make_seeds.cpp" "${srcs[@]}" "${libs[@]}" -o "$out/make_seeds"
"$out/make_seeds" "$out/corpus"
cp -n "$here"/corpus/* "$out/corpus/" 2>/dev/null || true

cd "$out"
exec ./fuzz_savefile_reader -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -dict="$here/savefile.dict" -jobs="${FUZZ_JOBS:-1}" -workers="${FUZZ_JOBS:-1}" corpus
