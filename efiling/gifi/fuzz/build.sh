#!/usr/bin/env bash
# Builds and runs the GIFI import's libFuzzer target.
#   efiling/gifi/fuzz/build.sh [SECONDS]    build into $FUZZ_BUILD (default build-gifi-fuzz/; a folder
#                                            of its own, configured for this) and fuzz that long
#                                            (default 60)
# Not part of the normal build. The tree is built with the default compiler and no
# sanitizer; the target and the importer are then compiled with clang's libFuzzer, ASan and
# UBSan and linked against those libraries (so only they are instrumented).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="${FUZZ_BUILD:-$root/build-gifi-fuzz}"
seconds="${1:-60}"
components="kits/decimal;kits/helperkit;kits/xmldock;kits/hashkit;kits/foundation;options;savefile;engine;engine/steps;forms;efiling;efiling/mapping;efiling/gifi"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLD_SANITIZE=OFF -DLD_WITH_GUI=OFF \
  -DLD_WITH_BENCH=OFF -DLD_GIFI_FUZZ=ON -DLD_COMPONENTS="$components" >/dev/null
cmake --build "$out" -j"${FUZZ_JOBS:-4}" --target fuzz_gifi_replay

# The libraries of the replay binary's link line, the importer's own left out.
libs=()
for t in $(ninja -C "$out" -t commands fuzz_gifi_replay | tail -n1); do
  case "$t" in
    */libfilemapper_gifi.a) ;;
    /*.a|/*.so|/*.so.*) libs+=("$t") ;;
    *.a|*.so|*.so.*) libs+=("$out/$t") ;;
    -l*) libs+=("$t") ;;
  esac
done

bin="$out/fuzz_gifi_import"
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" -I"$root/kits" "$here/fuzz_gifi_import.cpp" "$root/efiling/gifi/GIFIImport.cpp" "${libs[@]}" -o "$bin"

mkdir -p "$out/gifi-corpus"
cp -n "$here"/seeds/* "$out/gifi-corpus/" 2>/dev/null || true
cd "$out"
exec "$bin" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -dict="$here/gifi.dict" gifi-corpus
