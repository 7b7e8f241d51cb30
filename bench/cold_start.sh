#!/usr/bin/env bash
# From launching the app to its first frame on the screen (the splash), several
# runs on a private Xvfb display, each as a fresh device with its own preferences.
# The app notes when its first paint was flushed (log category vorn.startup); the
# figure is that time minus the moment this script started it. The files are in the
# page cache after the first run: the later runs show a warm start, the first one
# the closest to a cold one that a normal user can measure.
#
#   bench/cold_start.sh [app] [runs]     # defaults: build/ci/src/vorn-registration, 10
set -euo pipefail

app=${1:-build/ci/src/vorn-registration}
runs=${2:-10}
[[ -x $app ]] || { echo "no app at $app (cmake --build --preset ci)" >&2; exit 1; }
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

figures=()
for run in $(seq "$runs"); do
    home=$work/run$run
    mkdir -p "$home"; : >"$home/log"
    start=$(date +%s%3N)
    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="vorn.startup.info=true" \
        XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        "$app" >"$home/log" 2>&1 &
    pid=$!
    shown=
    for _ in $(seq 100); do
        shown=$(sed -n 's/.*first frame at \([0-9]*\).*/\1/p' "$home/log")
        [[ -n $shown ]] && break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    [[ -n $shown ]] || { echo "run $run: no first frame within 5 s" >&2; cat "$home/log" >&2; exit 1; }
    figures+=($((shown - start)))
    echo "run $run: ${figures[-1]} ms"
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{a[NR]=$1} END {printf "first frame: median %d ms, min %d ms, max %d ms over %d runs\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
