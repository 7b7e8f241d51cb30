#!/usr/bin/env bash
# The whole app as a camera station polling a big event for a while: CPU time used
# (per cent of one core) and peak resident memory. The Core simulator is seeded with
# `registrations` more guests today (about half of them waiting for the camera) and a
# season of earlier days; the app runs on a private Xvfb display as a fresh device set
# up for that Core (the simulator runs without pairing, so no token is needed).
#
#   bench/process_poll.sh [seconds] [registrations] [season]   # defaults: 60 2000 50000
#   APP=build/dev/src/vorn-registration SIM=build/dev/tools/core-sim/vorn-core-sim bench/process_poll.sh
set -euo pipefail

seconds=${1:-60}
registrations=${2:-2000}
season=${3:-50000}
app=${APP:-build/ci/src/vorn-registration}
sim=${SIM:-build/ci/tools/core-sim/vorn-core-sim}
for f in "$app" "$sim"; do
    [[ -x $f ]] || { echo "missing $f (cmake --build --preset ci)" >&2; exit 1; }
done
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
display=:$((90 + RANDOM % 100))
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT

"$sim" --port "$port" --watchdog-port $((port + 1)) --no-pairing --no-announce \
    --registrations "$registrations" --season "$season" >"$work/sim.log" 2>&1 &
pids+=($!)
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 600); do
    curl -sf "http://127.0.0.1:$port/api/status" >/dev/null && xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
done
curl -sf "http://127.0.0.1:$port/api/status" >/dev/null || { echo "the simulator did not start:" >&2; cat "$work/sim.log" >&2; exit 1; }

# Counted before the app polls: a simulator busy answering it would keep this waiting.
queue=$(curl -sf --max-time 60 "http://127.0.0.1:$port/api/queue/camera" | grep -o '"code"' | wc -l || true)

mkdir -p "$work/config/vorn/vorn-registration"
cat >"$work/config/vorn/vorn-registration/preferences.json" <<JSON
{"app_mode": "coordinated", "server_url": "http://127.0.0.1:$port", "station_type": "camera"}
JSON
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
# The first loads (the day, the queue, the theme, the all-time list) are not the steady state.
sleep 15
kill -0 "$app_pid" || { echo "the app stopped:" >&2; cat "$work/app.log" >&2; exit 1; }
curl -sf --max-time 60 -d '' "http://127.0.0.1:$port/sim/log/clear" >/dev/null
start_ticks=$(ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
used_ticks=$(($(ticks) - start_ticks))
wall_ns=$(($(date +%s%N) - start_ns))
peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")
polls=$(curl -sf --max-time 60 "http://127.0.0.1:$port/sim/log" | grep -o '/api/queue/camera' | wc -l || true)

awk -v t="$used_ticks" -v hz="$hz" -v ns="$wall_ns" -v kb="$peak_kb" -v p="$polls" -v q="$queue" \
    -v r="$registrations" -v s="$season" 'BEGIN {
    printf "camera station, %d in its queue (%d more today, a season of %d), %d queue polls answered\n", q, r, s, p
    printf "cpu: %.2f %% of one core over %.0f s; peak resident memory: %.1f MB\n", 100 * t / hz / (ns / 1e9), ns / 1e9, kb / 1024
}'
