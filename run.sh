#!/usr/bin/env bash
# ./run.sh demo  - set everything up and print a sample host job
# ./run.sh test  - set everything up and run every test
# Run as root on Debian 12.  Both install what is missing and can be run
# again and again.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")"
top=$(pwd)
build="$top/build"
jobs=$(nproc)

packages=(cmake make g++ clang-14 libclang-rt-14-dev googletest libbenchmark-dev
          g++-mingw-w64-i686 wine wine32:i386 libcups2:i386 xvfb xauth
          cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
          imagemagick pr3287 python3 util-linux)

setup() {
  local missing=()
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    missing+=(refresh)
  fi
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      "${packages[@]}"
  fi
}

configure() {  # dir target [extra cmake args]
  local dir=$1 target=$2; shift 2
  cmake -S "$top" -B "$build/$dir" -DLX_TARGET="$target" "$@" >/dev/null
}

build_windows() {
  configure win windows -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake"
  cmake --build "$build/win" -j "$jobs"
}

build_all() {
  configure native native
  configure fuzz fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  configure bench bench
  cmake --build "$build/native" -j "$jobs"
  cmake --build "$build/fuzz" -j "$jobs"
  cmake --build "$build/bench" -j "$jobs"
  build_windows
}

env_up() { testenv/wine-up.sh "$build"; . "$build/run/env"; }
env_down() { testenv/wine-down.sh "$build" || true; }

run_fuzzers() {  # every target of every subsystem for a bounded time, all at once
  local secs=${LX_FUZZ_SECONDS:-45} pids=() rc=0
  mkdir -p "$build/fuzz/out"
  # Seeds kept in the tree (SUBSYSTEM/.../tests/fuzz/corpus/NAME) are read;
  # what a run finds goes to the build tree's corpus.  NAME.options beside
  # corpus/ holds extra flags (-max_len=...).
  local fuzz_dirs
  fuzz_dirs=$(find "$top" -path "$top/build*" -prune -o -type d -path '*/tests/fuzz' -print)
  for f in $(find "$build/fuzz" -path "$build/fuzz/googletest" -prune -o \
               -type f -name 'fuzz_*' -perm -u+x -print | sort); do
    local name seeds=() opts=()
    name=$(basename "$f")
    for d in $fuzz_dirs; do
      [ -d "$d/corpus/$name" ] && seeds+=("$d/corpus/$name")
      [ -f "$d/$name.options" ] && read -r -a opts <"$d/$name.options"
    done
    mkdir -p "$build/fuzz/corpus/$name"
    "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=1 "${opts[@]}" \
      -artifact_prefix="$build/fuzz/out/$name-" "$build/fuzz/corpus/$name" "${seeds[@]}" \
      >"$build/fuzz/out/$name.log" 2>&1 &
    pids+=("$!:$name")
  done
  for entry in "${pids[@]}"; do
    if wait "${entry%%:*}"; then echo "fuzz ${entry#*:}: nothing found"
    else echo "fuzz ${entry#*:}: FAILED"; tail -40 "$build/fuzz/out/${entry#*:}.log"; rc=1; fi
  done
  return $rc
}

run_benchmarks() {
  for b in $(find "$build/bench" -path "$build/bench/googletest" -prune -o \
               -type f -name 'bench_*' -perm -u+x -print | sort); do
    echo "-- $(basename "$b")"
    "$b" --benchmark_min_time=0.2 2>&1 | grep -v '^\*\*\*' || true
  done
}

case "${1:-}" in
  test)
    setup
    build_all
    rc=0
    echo "== portable cores, natively under ASan and UBSan"
    ctest --test-dir "$build/native" --output-on-failure -j "$jobs" || rc=1
    echo "== fuzzing"
    run_fuzzers || rc=1
    echo "== benchmarks"
    run_benchmarks
    echo "== under Wine"
    trap env_down EXIT
    env_up
    # Each end-to-end file in a prefix and X display of its own, side by side.
    wine_jobs=$(( jobs > 8 ? 8 : jobs ))
    ctest --test-dir "$build/win" --output-on-failure -j "$wine_jobs" || rc=1
    echo "== end-to-end speed against the peer printer emulator"
    python3 printer/tests/wine/bench_lu1_vs_pr3287.py --receive-size 0 || rc=1
    python3 printer/tests/wine/bench_lu1_vs_pr3287.py || rc=1
    python3 printer/tests/wine/bench_lu3_lockstep.py || rc=1
    python3 printer/tests/wine/bench_scs_100mb.py || rc=1
    echo "== the same with LETRIX32, its wine server and pr3287 on one CPU"
    python3 printer/tests/wine/bench_lu1_vs_pr3287.py --receive-size 0 --one-cpu || rc=1
    python3 printer/tests/wine/bench_lu3_lockstep.py --one-cpu || rc=1
    python3 printer/tests/wine/bench_scs_100mb.py --one-cpu || rc=1
    exit $rc
    ;;
  demo)
    setup
    build_windows
    trap env_down EXIT
    env_up
    python3 printer/tests/wine/demo.py
    echo "== the WinHLLAPI tester against the emulator stand-in"
    LX_BUILD="$build/win" python3 tester/tests/wine/demo_tester.py
    echo "== a 3179G picture drawn by the graphics library"
    LX_BUILD="$build/win" python3 graphics/tests/wine/demo_graphics.py
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
